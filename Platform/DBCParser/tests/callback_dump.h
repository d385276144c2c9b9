// Test helper: parses DBC text or a file with callbacks that write one line
// per callback into a canonical dump, so a test compares what the parser
// reported with a short expected text.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "dbc/dbc_callbacks.h"

namespace dbctest {

struct ParseOutcome {
  std::int32_t result = -1;
  std::string dump;         // every callback except the error callback
  std::string diagnostics;  // error callback: "<severity>@<line> <text>" per line
  int messages = 0;
  int signals = 0;
};

// Runs `parse` with callbacks that record every call into the outcome; the
// `stopAtCallback`-th call (counting every callback from 1; 0: none) asks to
// stop.
ParseOutcome Capture(const std::function<std::int32_t(const DBCCallbacks&)>& parse,
                     int stopAtCallback = 0);
// Parses the file at `path` with every callback installed.
ParseOutcome ParseFile(const std::string& path, const char* language = nullptr);
// Writes `text` to a temporary file and parses it.
ParseOutcome ParseText(std::string_view text, const char* language = nullptr);

}  // namespace dbctest
