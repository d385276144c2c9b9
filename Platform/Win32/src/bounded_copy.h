// Copies of a text into a caller's fixed-size buffer, cut to fit and always
// zero-terminated; shared by the functions that fill Windows-style buffers.
#pragma once

#include <cstddef>
#include <string_view>

namespace qvwin32 {

struct CopyResult {
  std::size_t copied;  // characters written, without the terminating zero
  bool cut;            // true when the text did not fit
};

// Writes at most size - 1 characters of `text` and a zero into `buffer`
// (nothing when size is 0). A cut UTF-8 text never ends inside a character.
template <typename Char>
CopyResult CopyBounded(std::basic_string_view<Char> text, Char* buffer, std::size_t size) {
  if (size == 0) return {0, !text.empty()};
  std::size_t n = text.size();
  const bool cut = n > size - 1;
  if (cut) {
    n = size - 1;
    if constexpr (sizeof(Char) == 1) {
      // Drop a character whose continuation bytes would be cut off.
      std::size_t lead = n;
      while (lead > 0 && (static_cast<unsigned char>(text[lead]) & 0xC0) == 0x80) --lead;
      n = lead;
    }
  }
  for (std::size_t i = 0; i < n; ++i) buffer[i] = text[i];
  buffer[n] = Char{0};
  return {n, cut};
}

}  // namespace qvwin32
