// One parse of a DBC file's bytes, from decoding to the last callback.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "dbc/dbc_callbacks.h"
#include "src/diagnostics.h"

namespace dbc {

// How a large text's work is shared with a second thread: its statements are
// read in two halves at once. The result is always the same as that of a
// parse on one thread.
struct ParseSplit {
  static constexpr std::size_t kMiddle = SIZE_MAX;
  // Shorter texts are read by the calling thread alone.
  std::size_t threshold = std::size_t{4} << 20;
  // Where the halves meet (kMiddle: the middle of the text): the first line at
  // or after it that begins with BO_.
  std::size_t at = kMiddle;
  // Set when the second thread's statements were used.
  bool shared = false;
};

// Decodes `bytes` (taken over), parses them and reports the content through
// `callbacks`. Returns a DBCResult: kDBCResultOk, kDBCResultWarnings,
// kDBCResultErrors or kDBCResultStopped. May throw std::bad_alloc.
std::int32_t ParseBuffer(std::string bytes, const DBCCallbacks& callbacks, Language language);
std::int32_t ParseBuffer(std::string bytes, const DBCCallbacks& callbacks, Language language,
                         ParseSplit& split);

}  // namespace dbc
