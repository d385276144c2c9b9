/*
 * Moves a byte limit back over UTF-8 continuation bytes (top bits 10), so no character is split.
 */
#include "src/utf8_cut.h"

std::size_t Utf8CutLength(const char* text, std::size_t length, std::size_t limit) {
  if (length <= limit) return length;
  std::size_t cut = limit;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return cut;
}
