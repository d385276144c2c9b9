/*
 * Turns the raw bytes of a DBC file into UTF-8 text. A leading byte-order mark is stripped, bytes
 * that already form valid UTF-8 are passed through, and anything else is converted byte by byte
 * from Windows-1252. The whole text is validated first, and that single answer picks the path, so
 * a text is never partly kept and partly converted.
 */
#include "src/text_decode.h"

#include <cstdint>
#include <cstring>

namespace dbc {
namespace {

// Unicode code points of the bytes 0x80 to 0x9F in Windows-1252; the
// undefined ones map to the C1 control of the same value.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Length of the valid UTF-8 sequence at p (at most n bytes), 0 when invalid.
std::size_t Utf8SequenceLength(const unsigned char* p, std::size_t n) {
  unsigned char c = p[0];
  if (c < 0x80) return 1;
  std::size_t len;
  std::uint32_t cp;
  if (c >= 0xC2 && c <= 0xDF) {
    len = 2;
    cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    len = 3;
    cp = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4;
    cp = c & 0x07;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text counts as invalid.
  if (n < len) return 0;
  for (std::size_t i = 1; i < len; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (p[i] & 0x3F);
  }
  // Rejects overlong three-byte forms and UTF-16 surrogates; for example E2 82 AC builds 0x2, then
  // 0x82, then 0x20AC, and passes.
  if (len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) return 0;
  if (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) return 0;
  return len;
}

bool IsValidUtf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    // Fast path over plain ASCII, eight bytes at a time.
    while (i + 8 <= n) {
      std::uint64_t word;
      std::memcpy(&word, p + i, 8);
      // Any byte with its high bit set ends the fast path, and the byte-wise code below handles
      // it.
      if (word & 0x8080808080808080ULL) break;
      i += 8;
    }
    if (i >= n) break;
    if (p[i] < 0x80) {
      ++i;
      continue;
    }
    std::size_t len = Utf8SequenceLength(p + i, n - i);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

// Writes at most three bytes, which covers every value passed here (table entries and bytes 0xA0
// to 0xFF); for example 0xE4 becomes C3 A4.
void AppendUtf8(std::uint32_t cp, std::string& out) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace

TextEncoding DecodeText(std::string_view bytes, std::string& out) {
  bool bom = bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF";
  if (bom) bytes.remove_prefix(3);
  if (IsValidUtf8(bytes)) {
    out.assign(bytes);
    return bom ? TextEncoding::kUtf8WithBom : TextEncoding::kUtf8;
  }
  out.clear();
  // Reserves one eighth more as a guess; each byte of 0x80 or more grows to two or three bytes, so
  // the string may still reallocate.
  out.reserve(bytes.size() + bytes.size() / 8);
  for (unsigned char c : bytes) {
    if (c < 0x80)
      out.push_back(static_cast<char>(c));
    else if (c < 0xA0)
      AppendUtf8(kCp1252High[c - 0x80], out);
    else
      AppendUtf8(c, out);
  }
  return TextEncoding::kWindows1252;
}

TextEncoding DecodeText(std::string&& bytes, std::string& out) {
  std::string_view view(bytes);
  bool bom = view.size() >= 3 && view.substr(0, 3) == "\xEF\xBB\xBF";
  // `bytes` is moved from only on the valid path, so `view` still refers to intact data when the
  // fallback reads it; the fallback repeats the BOM and validity checks.
  if (IsValidUtf8(bom ? view.substr(3) : view)) {
    out = std::move(bytes);
    if (bom) out.erase(0, 3);
    return bom ? TextEncoding::kUtf8WithBom : TextEncoding::kUtf8;
  }
  return DecodeText(view, out);
}

}  // namespace dbc
