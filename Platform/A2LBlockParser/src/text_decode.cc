// Whole-file decoding to UTF-8. The syntax of A2L is ASCII; decoding before
// scanning keeps every ASCII byte and line break where it was.
#include "text_decode.h"

#include <cstdint>

namespace a2lblock {
namespace {

// Characters of the code page 1252 bytes 0x80..0x9F; 0 marks the undefined ones.
constexpr std::uint16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Picks 1 to 4 bytes by the range of cp and puts 6 bits in each trailing byte. For example, 0xE4
// gives 0xC0|(0xE4>>6) = 0xC3, then 0x80|(0xE4&0x3F) = 0xA4. Both callers pass at most 0x10FFFF.
void AppendUtf8(std::uint32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// UTF-16 after its byte order mark; unpaired surrogates become U+FFFD.
std::string FromUtf16(const std::string& bytes, bool big_endian) {
  std::string out;
  // Each 2-byte unit yields at most 3 bytes of UTF-8.
  out.reserve(bytes.size() * 3 / 2);
  // The division drops an odd last byte.
  const std::size_t units = bytes.size() / 2;
  auto unit = [&](std::size_t i) -> std::uint32_t {
    const auto b0 = static_cast<unsigned char>(bytes[2 * i]);
    const auto b1 = static_cast<unsigned char>(bytes[2 * i + 1]);
    return big_endian ? (b0 << 8 | b1) : (b1 << 8 | b0);
  };
  // Starts at unit 1 to skip the byte order mark.
  for (std::size_t i = 1; i < units; ++i) {
    std::uint32_t cp = unit(i);
    // A high surrogate D800..DBFF followed by a low one DC00..DFFF joins into one code point. For
    // example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < units && unit(i + 1) >= 0xDC00 &&
        unit(i + 1) < 0xE000) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (unit(i + 1) - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp < 0xE000) {
      cp = 0xFFFD;
    }
    AppendUtf8(cp, out);
  }
  return out;
}

// The lead-byte ranges reject stray continuation bytes 80..BF, the overlong leads C0 and C1, and
// every lead from F5 up.
bool IsValidUtf8(const std::string& text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    const unsigned char c = *p;
    if (c < 0x80) {
      ++p;
      continue;
    }
    int extra;
    std::uint32_t cp;
    if (c >= 0xC2 && c <= 0xDF) {
      extra = 1;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    // The lead needs `extra` more bytes before the end; otherwise the sequence is cut short.
    if (end - p <= extra) return false;
    for (int i = 1; i <= extra; ++i) {
      if ((p[i] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (p[i] & 0x3F);
    }
    // Rejects overlong 3- and 4-byte forms, encoded surrogates and code points above 0x10FFFF.
    if ((extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp < 0xE000))) ||
        (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
      return false;
    p += extra + 1;
  }
  return true;
}

std::string FromCp1252(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  for (char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    std::uint32_t cp = c;
    // Only bytes 0x80..0x9F with a nonzero table entry change. The five undefined ones and every
    // byte from 0xA0 up keep their own value as code point.
    if (c >= 0x80 && c < 0xA0 && kCp1252High[c - 0x80] != 0) cp = kCp1252High[c - 0x80];
    AppendUtf8(cp, out);
  }
  return out;
}

}  // namespace

void DecodeToUtf8(std::string& bytes) {
  auto b = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  // The UTF-16 marks are tested first. A UTF-8 mark is dropped before the validity check, so a
  // file with that mark but invalid bytes is read as code page 1252 without it.
  if (bytes.size() >= 2 && b(0) == 0xFF && b(1) == 0xFE) {
    bytes = FromUtf16(bytes, false);
    return;
  }
  if (bytes.size() >= 2 && b(0) == 0xFE && b(1) == 0xFF) {
    bytes = FromUtf16(bytes, true);
    return;
  }
  if (bytes.size() >= 3 && b(0) == 0xEF && b(1) == 0xBB && b(2) == 0xBF) bytes.erase(0, 3);
  // One invalid sequence anywhere sends the whole file to code page 1252, which changes how every
  // non-ASCII byte in it reads.
  if (!IsValidUtf8(bytes)) bytes = FromCp1252(bytes);
}

}  // namespace a2lblock
