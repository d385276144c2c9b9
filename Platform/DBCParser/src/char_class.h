// Character classes of DBC text: one table of 256 entries, so the scanner
// classifies a byte with a single load.
#pragma once

#include <array>
#include <cstdint>

namespace dbc {

enum CharClass : std::uint8_t {
  kSpace = 1 << 0,       // blank, tab, CR, vertical tab, form feed
  kNewline = 1 << 1,     // LF
  kWord = 1 << 2,        // letters, digits, '_' and every byte >= 0x80 (UTF-8 names)
  kDigit = 1 << 3,       // 0-9
  kNumberChar = 1 << 4,  // digits, '+', '-', '.', 'e', 'E' (inside a number)
  kHexDigit = 1 << 5,    // 0-9, a-f, A-F
};

extern const std::array<std::uint8_t, 256> kCharClass;

inline bool Is(unsigned char c, std::uint8_t cls) { return (kCharClass[c] & cls) != 0; }

}  // namespace dbc
