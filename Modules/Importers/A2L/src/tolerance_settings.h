// The tolerance settings of the A2L import: registry values under
// HKEY_LOCAL_MACHINE\Software\Quorvel\DataDictionary\ASAP2Import\ToleranceLevel
// that relax the parser (special syntax, extra identifier characters, blobs
// for selected IF_DATA types only).
#pragma once

#include "qvddapi/ddmsgstack.h"
#include "src/parser_library.h"

inline constexpr char kToleranceKey[] =
    "Software\\Quorvel\\DataDictionary\\ASAP2Import\\ToleranceLevel";

// Reads the settings, hands them to the parser library and reports each step
// on `stack` (messages 8570 to 8581, type 2). Missing or unreadable values
// are reported and skipped; nothing here fails the import.
void ApplyToleranceSettings(const A2LParserLibrary& library, qvddapi::QVCDDMsgStack& stack);
