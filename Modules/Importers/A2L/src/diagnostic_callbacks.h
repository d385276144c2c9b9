// The diagnostic callbacks that the parser calls: line information,
// warnings, errors, include files, and the keywords that are only noted
// (A2ML, UNIT, FRAME, USER_RIGHTS, VARIANT_CODING). Arguments and results are
// those of the parser's callback types (asap2_api.h); each works on the run
// state and the plug-in's message stack.
#pragma once

#include <cstdint>

#include "asap2/asap2_api.h"

// The current line becomes *line + 1 (a null pointer is ignored). Returns 0.
int OnLineInfo(const std::int32_t* line);
// Code 209: message 8594 (type 3, text); any other code: 8411 (type 3, text,
// current line). One trailing line feed of the text is dropped. Returns 0.
int OnWarning(std::int32_t code, const char* text);
// Message 8411 (type 1, text, current line); sets the failure and
// parser-error flags. Returns 1.
int OnError(std::int32_t unused, const char* text);
// Message 8401 (type 1, formatted text, line); the current line text
// becomes `line`; sets the failure and parser-error flags and, when 8401 met the
// stack's capacity, the capacity flag. Returns 1.
int OnErrorDetailed(std::int32_t unused, const char* file, std::int32_t line, const char* token,
                    const char* message);
// Adds an A2L file read by the parser to the include list (once; other
// extensions are ignored). Returns 0, or 1 when the current directory is
// needed and cannot be read.
int OnInclude(const char* path);
// Last block line := current line. Returns 0.
int OnA2ml(const char* text);
// Message 8420 (type 3, "UNIT"). Returns 0.
int OnUnit(const Asap2NamedBlock* record);
// Nothing; return 0.
int OnFrame(const Asap2NamedBlock* record);
int OnUserRights(const Asap2NamedBlock* record);
int OnVariantCoding(const Asap2NamedBlock* record);

// The text of message 8401: labels "line"/"token" ("Zeile"/"Symbol" for
// language 49), at most 1023 characters.
void FormatDetailedError(std::int32_t language, const char* file, std::int32_t line,
                         const char* token, const char* message, char* out, std::size_t size);
