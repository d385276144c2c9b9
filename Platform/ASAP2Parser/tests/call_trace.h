// Test helper: registers every callback of the parser library and writes one
// line per callback with everything it was given (records in full, lists
// followed), plus what the entry points show during it (the text of the last
// file reported, the A2ML tree with its blob offsets). Two parses that made
// the same calls with the same contents give the same trace.
#pragma once

#include <cstdint>
#include <string>

#include "asap2/asap2_api.h"

namespace asap2_test {

struct CallTrace {
  std::string text;              // one line per callback
  int calls = 0;                 // callbacks made so far
  int stop_at = -1;              // the callback with this number (1-based) returns 1
  int result = -1;               // of asap2_parse
  std::string after;             // the A2ML tree after the parse
  int threads = 0;               // of the process at the first callback
  bool on_other_thread = false;  // a callback ran on another thread than the parse's caller
};

// Parses `path` with every callback registered, `mode` an Asap2ParseMode,
// and the trace stopping at callback `stop_at` (-1: none).
CallTrace TraceParse(const std::string& path, int32_t mode, int stop_at = -1,
                     const Asap2ParseOptions* options = nullptr);

}  // namespace asap2_test
