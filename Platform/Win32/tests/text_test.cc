/*
 * Checks conversion between UTF-8 and wide or UTF-16 strings: round trips must be lossless in
 * every plane, and broken input must become U+FFFD.
 */
#include "qvwin32/text.h"

#include <gtest/gtest.h>

TEST(TextTest, RoundTripsEveryPlane) {
  const std::string utf8 = "Zeile \xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80";
  EXPECT_EQ(QvNarrow(QvWiden(utf8)), utf8);
  EXPECT_EQ(QvFromUtf16(QvToUtf16(utf8)), utf8);
  // The twelve characters below U+10000 take one unit each and the four-byte sequence takes two:
  // 12 + 2 = 14.
  EXPECT_EQ(QvToUtf16(utf8).size(), 14u);  // the emoji takes a surrogate pair
}

TEST(TextTest, BrokenInputBecomesReplacementCharacters) {
  struct Case {
    std::string utf8;
    std::wstring wide;
  } cases[] = {
      {"a\xC3", L"a\xFFFD"},                    // truncated two-byte sequence
      {"\xC0\xAF", L"\xFFFD\xFFFD"},            // overlong '/'
      {"\xED\xA0\x80", L"\xFFFD\xFFFD\xFFFD"},  // encoded surrogate
      {"\xFF", L"\xFFFD"},
  };
  for (const auto& c : cases) EXPECT_EQ(QvWiden(c.utf8), c.wide) << c.utf8;
  // A high surrogate with nothing after it becomes one U+FFFD, encoded as three bytes in UTF-8.
  EXPECT_EQ(QvFromUtf16(std::u16string{u'a', char16_t{0xD800}}), "a\xEF\xBF\xBD");
}
