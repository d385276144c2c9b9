/*
 * Appends a numeric suffix to a name in place, cutting the name at a UTF-8 boundary when it is too
 * long.
 */
#include "src/number_suffix.h"

#include <cstdio>
#include <cstring>

#include "src/utf8_cut.h"

bool AppendNumberSuffix(char* text, std::size_t capacity, std::uint32_t number, int style) {
  if (text == nullptr) return false;
  char suffix[24];
  const char* format = style == 0 ? "(#%u)" : style == 100 ? "__%u" : "[%u]";
  const int written = std::snprintf(suffix, sizeof suffix, format, number);
  const std::size_t suffix_length = written > 0 ? std::size_t(written) : 0;
  if (capacity < suffix_length + 1) return false;
  const std::size_t length = strnlen(text, capacity - 1);
  // E.g. capacity 8, text "abcdefg", suffix "(#3)" of 4 bytes: 8 - 1 - 4 leaves at most 3 text
  // bytes, giving "abc(#3)".
  const std::size_t keep = Utf8CutLength(text, length, capacity - 1 - suffix_length);
  std::memcpy(text + keep, suffix, suffix_length + 1);
  return true;
}
