/*
 * Converts text between UTF-8 and wide or UTF-16 strings, never failing on bad input: DecodeUtf8
 * feeds QvWiden and QvToUtf16, AppendUtf8 feeds QvNarrow, and QvFromUtf16 hands its units to
 * QvAppendUtf16Units. Malformed input becomes U+FFFD.
 */
#include "qvwin32/text.h"

#include "utf16_units.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 sequence at `pos`; advances `pos` past it. Overlong forms,
// surrogates and truncated sequences decode to U+FFFD, consuming one byte.
char32_t DecodeUtf8(std::string_view s, std::size_t& pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(pos);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  int extra = 0;
  char32_t cp = 0;
  char32_t min = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, cp = lead & 0x1F, min = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, cp = lead & 0x0F, min = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, cp = lead & 0x07, min = 0x10000;
  } else {
    ++pos;
    return kReplacement;
  }
  // pos + extra is the index of the last continuation byte, so it must lie inside `s`; with "C3
  // A9" at pos 0 the check is 1 >= 2, which passes.
  if (pos + extra >= s.size()) {  // truncated sequence
    ++pos;
    return kReplacement;
  }
  for (int i = 1; i <= extra; ++i) {
    if ((byte(pos + i) & 0xC0) != 0x80) {
      ++pos;
      return kReplacement;
    }
    cp = (cp << 6) | (byte(pos + i) & 0x3F);
  }
  // The min check rejects overlong forms: "C0 80" builds cp 0, which is below 0x80.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++pos;
    return kReplacement;
  }
  pos += extra + 1;
  return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
  // Each wchar_t is encoded on its own, so a surrogate pair in `wide` becomes two U+FFFD.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
  char buf[4];
  out.append(buf, QvEncodeUtf8(cp, buf));
}

}  // namespace

std::wstring QvWiden(std::string_view utf8) {
  std::wstring out;
  out.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) out += static_cast<wchar_t>(DecodeUtf8(utf8, pos));
  return out;
}

std::string QvNarrow(std::wstring_view wide) {
  std::string out;
  out.reserve(wide.size());
  for (wchar_t c : wide) AppendUtf8(out, static_cast<char32_t>(c));
  return out;
}

std::string QvFromUtf16(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  QvAppendUtf16Units(
      utf16.size(), [&](std::size_t i) { return char32_t{utf16[i]}; }, out);
  return out;
}

std::u16string QvToUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) {
    char32_t cp = DecodeUtf8(utf8, pos);
    // Splits into a surrogate pair; U+1F600 gives 0xF600, then 0xD83D and 0xDE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}
