// UTF-16 code units to UTF-8, shared by the parameter text conversion
// (QvFromUtf16) and the file decoding (QvConvertUtf16WithBom).
#pragma once

#include <cstddef>
#include <string>

#include "qvwin32/text.h"

// Appends the `count` code units that unit(i) yields to `out` as UTF-8. A
// surrogate pair becomes one character, an unpaired surrogate U+FFFD.
template <typename UnitAt>
void QvAppendUtf16Units(std::size_t count, UnitAt unit, std::string& out) {
  char buf[4];
  for (std::size_t i = 0; i < count; ++i) {
    char32_t cp = unit(i);
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < count) {
      const char32_t low = unit(i + 1);
      if (low >= 0xDC00 && low < 0xE000) {
        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        ++i;
      }
    }
    if (cp >= 0xD800 && cp < 0xE000) cp = 0xFFFD;
    out.append(buf, QvEncodeUtf8(cp, buf));
  }
}
