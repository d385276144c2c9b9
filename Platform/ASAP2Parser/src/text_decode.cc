// Text decoding: UTF-16 to UTF-8, UTF-8 validation, cp1252 to UTF-8 and the
// string escapes of A2L.
#include "text_decode.h"

#include <cstdint>

namespace asap2 {
namespace {

// Characters of cp1252 bytes 0x80..0x9F; 0 marks the five undefined ones.
constexpr uint16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

size_t EncodeUtf8(uint32_t cp, char* out) {
  if (cp < 0x80) {
    out[0] = static_cast<char>(cp);
    return 1;
  }
  if (cp < 0x800) {
    out[0] = static_cast<char>(0xC0 | (cp >> 6));
    out[1] = static_cast<char>(0x80 | (cp & 0x3F));
    return 2;
  }
  if (cp < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (cp >> 12));
    out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (cp & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (cp >> 18));
  out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (cp & 0x3F));
  return 4;
}

uint32_t Cp1252ToCodePoint(unsigned char c) {
  if (c < 0x80 || c >= 0xA0) return c;
  uint16_t v = kCp1252High[c - 0x80];
  return v ? v : c;
}

void Utf16ToUtf8(std::string& bytes, bool big_endian) {
  std::string out;
  out.reserve(bytes.size() * 3 / 2 + 1);
  size_t n = bytes.size() / 2;
  auto unit = [&](size_t i) -> uint32_t {
    auto b0 = static_cast<unsigned char>(bytes[2 * i]);
    auto b1 = static_cast<unsigned char>(bytes[2 * i + 1]);
    return big_endian ? (b0 << 8 | b1) : (b1 << 8 | b0);
  };
  char buf[4];
  for (size_t i = 1; i < n; ++i) {  // unit 0 is the BOM
    uint32_t cp = unit(i);
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < n) {
      uint32_t lo = unit(i + 1);
      if (lo >= 0xDC00 && lo < 0xE000) {
        cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
        ++i;
      } else {
        cp = 0xFFFD;
      }
    } else if (cp >= 0xD800 && cp < 0xE000) {
      cp = 0xFFFD;
    }
    out.append(buf, EncodeUtf8(cp, buf));
  }
  bytes.swap(out);
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    // Fast path over ASCII, eight bytes at a time.
    while (end - p >= 8) {
      uint64_t w;
      __builtin_memcpy(&w, p, 8);
      if (w & 0x8080808080808080ull) break;
      p += 8;
    }
    if (p >= end) break;
    unsigned char c = *p;
    if (c < 0x80) {
      ++p;
      continue;
    }
    int extra;
    uint32_t cp;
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
    if (end - p <= extra) return false;
    for (int i = 1; i <= extra; ++i) {
      if ((p[i] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (p[i] & 0x3F);
    }
    if ((extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp < 0xE000))) ||
        (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
      return false;
    p += extra + 1;
  }
  return true;
}

Encoding PrepareText(std::string& bytes) {
  auto b = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  if (bytes.size() >= 2 && b(0) == 0xFF && b(1) == 0xFE) {
    Utf16ToUtf8(bytes, false);
    return Encoding::kUtf8;
  }
  if (bytes.size() >= 2 && b(0) == 0xFE && b(1) == 0xFF) {
    Utf16ToUtf8(bytes, true);
    return Encoding::kUtf8;
  }
  if (bytes.size() >= 3 && b(0) == 0xEF && b(1) == 0xBB && b(2) == 0xBF) bytes.erase(0, 3);
  return IsValidUtf8(bytes) ? Encoding::kUtf8 : Encoding::kCp1252;
}

bool CopyText(char* dst, size_t cap, std::string_view src, Encoding enc, bool unescape) {
  if (cap == 0) return src.empty();
  size_t o = 0;
  const size_t limit = cap - 1;
  char buf[4];
  for (size_t i = 0; i < src.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(src[i]);
    size_t n;
    const char* piece = buf;
    if (unescape && c == '\\' && i + 1 < src.size()) {
      char e = src[i + 1];
      char r = e == 'n'    ? '\n'
               : e == 't'  ? '\t'
               : e == 'r'  ? '\r'
               : e == '"'  ? '"'
               : e == '\\' ? '\\'
                           : 0;
      if (r) {
        buf[0] = r;
        n = 1;
        ++i;
      } else {
        buf[0] = '\\';
        n = 1;
      }
    } else if (unescape && c == '"' && i + 1 < src.size() && src[i + 1] == '"') {
      buf[0] = '"';
      n = 1;
      ++i;
    } else if (c < 0x80) {
      buf[0] = static_cast<char>(c);
      n = 1;
    } else if (enc == Encoding::kCp1252) {
      n = EncodeUtf8(Cp1252ToCodePoint(c), buf);
    } else {
      // A whole UTF-8 sequence is copied or cut as one.
      n = 1;
      while (i + n < src.size() && (static_cast<unsigned char>(src[i + n]) & 0xC0) == 0x80 && n < 4)
        ++n;
      piece = src.data() + i;
      i += n - 1;
    }
    if (o + n > limit) {
      dst[o] = '\0';
      return false;
    }
    for (size_t k = 0; k < n; ++k) dst[o++] = piece[k];
  }
  dst[o] = '\0';
  return true;
}

}  // namespace asap2
