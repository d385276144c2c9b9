/*
 * Builds the 256-entry class table with a constexpr function and exposes it as kCharClass; a byte
 * may hold several class bits.
 */
#include "src/char_class.h"

namespace dbc {
namespace {

constexpr std::array<std::uint8_t, 256> BuildTable() {
  std::array<std::uint8_t, 256> t{};
  t[' '] = t['\t'] = t['\r'] = t['\v'] = t['\f'] = kSpace;
  t['\n'] = kNewline;
  for (int c = 'a'; c <= 'z'; ++c) t[c] = kWord;
  for (int c = 'A'; c <= 'Z'; ++c) t[c] = kWord;
  for (int c = 0x80; c <= 0xFF; ++c) t[c] = kWord;
  t['_'] = kWord;
  // Digits carry four classes. The |= lines below add hex or number bits without clearing kWord,
  // so 'e' is a word, hex and number character.
  for (int c = '0'; c <= '9'; ++c) t[c] = kWord | kDigit | kNumberChar | kHexDigit;
  for (int c = 'a'; c <= 'f'; ++c) t[c] |= kHexDigit;
  for (int c = 'A'; c <= 'F'; ++c) t[c] |= kHexDigit;
  t['+'] |= kNumberChar;
  t['-'] |= kNumberChar;
  t['.'] |= kNumberChar;
  t['e'] |= kNumberChar;
  t['E'] |= kNumberChar;
  return t;
}

}  // namespace

const std::array<std::uint8_t, 256> kCharClass = BuildTable();

}  // namespace dbc
