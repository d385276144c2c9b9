// Registers the import's 26 callbacks with the parser library.
#pragma once

#include "src/parser_library.h"

// Calls the 26 registration functions in the fixed order of
// A2L_CALLBACK_REGISTRATIONS (missing ones are skipped).
void RegisterCallbacks(const A2LParserLibrary& library);
