// Decoding of whole description files to UTF-8 (qvwin32/text.h).
#include <gtest/gtest.h>

#include <string>

#include "qvwin32/text.h"

namespace {

// Renders each byte as two uppercase hex digits with spaces between, so a failed comparison shows
// the bytes rather than unprintable text; for example the bytes 0x4B and 0xC3 give "4B C3".
std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  // Reading the bytes as unsigned char keeps bytes above 0x7F positive, so c >> 4 stays within 0
  // to 15 and indexes kDigits.
  for (unsigned char c : bytes) {
    if (!out.empty()) out += ' ';
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

TEST(TextDecodeTest, Cp1252BytesMapToTheirCharacters) {
  struct Case {
    unsigned char byte;
    char32_t cp;
  } cases[] = {
      {0x00, 0x0000}, {0x7F, 0x007F}, {0x80, 0x20AC},  // euro sign
      {0x81, 0x0081},                                  // undefined: kept as its own number
      {0x8A, 0x0160}, {0x8D, 0x008D}, {0x8F, 0x008F}, {0x90, 0x0090}, {0x96, 0x2013},
      {0x9D, 0x009D}, {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xE4, 0x00E4}, {0xFF, 0x00FF},
  };
  // The cases expect bytes 0x00 to 0x7F and 0xA0 to 0xFF to map to the code point of the same
  // number. Most of 0x80 to 0x9F map to other characters, but the undefined ones keep their own
  // number, as 0x81, 0x8D, 0x8F, 0x90 and 0x9D show.
  for (const Case& c : cases)
    EXPECT_EQ(QvCp1252ToCodePoint(c.byte), c.cp) << std::hex << int{c.byte};
}

TEST(TextDecodeTest, Utf8Validity) {
  struct Case {
    const char* name;
    std::string text;
    bool valid;
  } cases[] = {
      {"empty", "", true},
      {"ascii longer than a word", "0123456789abcdefghij", true},
      {"every length", "a\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80", true},
      {"largest code point", "\xF4\x8F\xBF\xBF", true},
      {"non-ascii after eight ascii bytes", "01234567\xC3\xA4", true},
      {"invalid after eight ascii bytes", "01234567\xE4", false},
      {"lone continuation byte", "a\x80", false},
      {"overlong two bytes", "\xC1\xBF", false},
      {"overlong three bytes", "\xE0\x9F\xBF", false},
      {"overlong four bytes", "\xF0\x8F\xBF\xBF", false},
      {"encoded surrogate", "\xED\xA0\x80", false},
      {"above U+10FFFF", "\xF4\x90\x80\x80", false},
      {"lead byte F5", "\xF5\x80\x80\x80", false},
      {"cut at the end", "ab\xE2\x82", false},
      {"missing continuation", "\xE2\x28\xAC", false},
  };
  // Besides the encoding rules (overlong forms, surrogates, range, a cut sequence), the cases put
  // a non-ASCII byte right after eight ASCII bytes, both valid and invalid there.
  for (const Case& c : cases) EXPECT_EQ(QvIsValidUtf8(c.text), c.valid) << c.name;
}

// The expected forms show the order of detection: a UTF-16 byte order mark, then valid UTF-8 with
// or without its mark, and otherwise code page 1252. Unpaired UTF-16 surrogates become U+FFFD, and
// an odd last byte is dropped.
TEST(TextDecodeTest, WholeFilesBecomeUtf8) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string utf8;
    QvTextForm form;
  } cases[] = {
      {"empty", "", "", QvTextForm::kUtf8},
      {"utf8", "K\xC3\xA4lte", "K\xC3\xA4lte", QvTextForm::kUtf8},
      {"utf8 bom", "\xEF\xBB\xBFK\xC3\xA4lte", "K\xC3\xA4lte", QvTextForm::kUtf8WithBom},
      {"bom only", "\xEF\xBB\xBF", "", QvTextForm::kUtf8WithBom},
      {"utf16le", std::string("\xFF\xFEK\0\xE4\0\xAC\x20", 8), "K\xC3\xA4\xE2\x82\xAC",
       QvTextForm::kUtf16WithBom},
      {"utf16be", std::string("\xFE\xFF\0K\0\xE4\x20\xAC", 8), "K\xC3\xA4\xE2\x82\xAC",
       QvTextForm::kUtf16WithBom},
      {"utf16 surrogate pair", std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), "\xF0\x9F\x98\x80",
       QvTextForm::kUtf16WithBom},
      {"utf16 unpaired surrogates", std::string("\xFF\xFE\x00\xDEx\0\x3D\xD8", 8),
       "\xEF\xBF\xBDx\xEF\xBF\xBD", QvTextForm::kUtf16WithBom},
      {"utf16 high surrogate before a letter", std::string("\xFF\xFE\x3D\xD8y\0", 6),
       "\xEF\xBF\xBDy", QvTextForm::kUtf16WithBom},
      {"utf16 odd last byte dropped", std::string("\xFF\xFEz\0\x41", 5), "z",
       QvTextForm::kUtf16WithBom},
      {"utf16 bom only", "\xFE\xFF", "", QvTextForm::kUtf16WithBom},
      // En dash, a-umlaut, euro sign, and the undefined byte 0x81 as U+0081.
      {"cp1252", "\x96 \xE4 \x80 \x81", "\xE2\x80\x93 \xC3\xA4 \xE2\x82\xAC \xC2\x81",
       QvTextForm::kCp1252},
      // A UTF-8 byte order mark before text that is not UTF-8: the mark goes.
      {"utf8 bom then cp1252", "\xEF\xBB\xBF\xE4", "\xC3\xA4", QvTextForm::kCp1252},
      {"utf8 cut at the end", "ok \xC3", "ok \xC3\x83", QvTextForm::kCp1252},
  };
  // Each case works on a fresh copy, because both calls rewrite the string in place.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = c.bytes;
    // "utf8 cut at the end" is not valid UTF-8, so the whole input is read as code page 1252 and
    // its last byte 0xC3 becomes the two bytes C3 83.
    EXPECT_EQ(QvDecodeToUtf8(bytes), c.form);
    EXPECT_EQ(Hex(bytes), Hex(c.utf8));
    // QvPrepareText does all but the code page 1252 conversion: such bytes
    // stay as they were, only without a UTF-8 byte order mark.
    std::string prepared = c.bytes;
    EXPECT_EQ(QvPrepareText(prepared), c.form);
    // For kCp1252, QvPrepareText is expected to return the input minus a leading UTF-8 byte order
    // mark; in the "utf8 bom then cp1252" case only the byte E4 is left.
    const bool utf8_bom = c.bytes.starts_with("\xEF\xBB\xBF");
    EXPECT_EQ(Hex(prepared),
              Hex(c.form == QvTextForm::kCp1252 ? c.bytes.substr(utf8_bom ? 3 : 0) : c.utf8));
  }
}

}  // namespace
