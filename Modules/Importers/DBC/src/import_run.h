// One run of Import: parameters, file check, skeleton, parse, judgement and
// roll-back.
#pragma once

#include <cstdint>

#include "dbc/dbc_callbacks.h"
#include "plugin/plugin_parameter.h"

// The two entry points of the DBC parser library that a run uses.
struct DBCParserEntry {
  void (*set_callbacks)(DBCCallbacks table);
  std::int32_t (*parse)(const char* path, const char* language);
};

// The parser library the plug-in is linked against.
DBCParserEntry LinkedParser();

// Imports the DBC file named by the "file" record of `parameters` into the
// current data dictionary through `parser`. Returns 1 when the file was
// imported, 2 when it was imported and the parser reported warnings, 0
// otherwise; after 0 the dictionary holds nothing of this run. Every step and
// problem is on the message stack. No exception leaves it.
int RunImport(int count, const QVPluginParameter* parameters, const DBCParserEntry& parser);
