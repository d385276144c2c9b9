// Conversions between the text forms met at the Windows-style interfaces, and
// the decoding of whole description files (A2L, DBC) to UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// UTF-8 <-> wide (wchar_t, UTF-32 here). Invalid UTF-8 bytes become U+FFFD.
std::wstring QvWiden(std::string_view utf8);
std::string QvNarrow(std::wstring_view wide);
// UTF-16 (a plug-in parameter's text) -> UTF-8; unpaired surrogates become U+FFFD.
std::string QvFromUtf16(std::u16string_view utf16);
std::u16string QvToUtf16(std::string_view utf8);

// Code points of the Windows code page 1252 bytes 0x80..0x9F. The five bytes
// the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) keep the code
// point of the same number, so every byte has exactly one character and a
// conversion loses nothing.
inline constexpr char16_t kQvCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The character of a code page 1252 byte (bytes outside 0x80..0x9F are their
// own code point, as in ISO 8859-1).
constexpr char32_t QvCp1252ToCodePoint(unsigned char byte) {
  return byte >= 0x80 && byte < 0xA0 ? kQvCp1252High[byte - 0x80] : byte;
}

// Writes `cp` (at most U+10FFFF) as UTF-8 to out[0..3]; returns the number of
// bytes written. Inline because the parsers call it for every non-ASCII byte.
constexpr std::size_t QvEncodeUtf8(char32_t cp, char* out) {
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

// The length of the longest prefix of `text` of at most `max_bytes` bytes
// that does not end inside a UTF-8 character: where a bounded field must cut
// a text, it cuts between characters.
constexpr std::size_t QvUtf8PrefixLength(std::string_view text, std::size_t max_bytes) {
  if (text.size() <= max_bytes) return text.size();
  std::size_t n = max_bytes;
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return n;
}

// True when `text` is valid UTF-8 throughout: no overlong form, no encoded
// surrogate, nothing above U+10FFFF, no sequence cut short.
bool QvIsValidUtf8(std::string_view text);

// When `bytes` starts with a UTF-16 byte order mark (FF FE little-endian,
// FE FF big-endian), replaces them by their UTF-8 text without the mark and
// returns true; unpaired surrogates become U+FFFD and an odd last byte is
// dropped. Otherwise leaves `bytes` as they are and returns false.
bool QvConvertUtf16WithBom(std::string& bytes);

// Drops a leading UTF-8 byte order mark (EF BB BF); returns whether there was one.
bool QvDropUtf8Bom(std::string& bytes);

// Replaces code page 1252 bytes by their UTF-8 text.
void QvCp1252ToUtf8(std::string& bytes);

// What the bytes of a description file were found to hold.
enum class QvTextForm { kUtf8, kUtf8WithBom, kUtf16WithBom, kCp1252 };

// The first half of QvDecodeToUtf8 for readers that convert code page 1252
// text piece by piece: converts UTF-16 with its byte order mark, drops a UTF-8
// byte order mark, and returns kCp1252 (bytes left as they are) when the rest
// is not valid UTF-8.
QvTextForm QvPrepareText(std::string& bytes);

// Replaces the whole file `bytes` by its UTF-8 text: UTF-16 with a byte order
// mark is converted, a UTF-8 byte order mark dropped, valid UTF-8 kept, and
// anything else read as code page 1252. Returns what the bytes held.
QvTextForm QvDecodeToUtf8(std::string& bytes);
