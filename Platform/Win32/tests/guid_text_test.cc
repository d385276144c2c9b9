/*
 * Checks GUID text conversion both ways. StringFromGUID2 and StringFromCLSID write the braced,
 * uppercase 38-character form; CLSIDFromString and IIDFromString read it back in either case. Also
 * covers the buffer-size and null-argument rules, and checks that malformed text is rejected
 * without changing the output GUID.
 */
#include <cwchar>
#include <string>

#include <gtest/gtest.h>

#include "qvwin32/com.h"

namespace {

// Every field holds distinct digits, so a byte written in the wrong place shows in the text.
constexpr GUID kDriverClass = {
    0x6798788B, 0x26B5, 0x4AC3, {0x94, 0xC3, 0x9F, 0x84, 0xDE, 0xB6, 0xAB, 0x1D}};

TEST(GuidTextTest, WritesBracedUpperCaseText) {
  struct Case {
    GUID guid;
    const wchar_t* text;
  } cases[] = {
      {kDriverClass, L"{6798788B-26B5-4AC3-94C3-9F84DEB6AB1D}"},
      {GUID_NULL, L"{00000000-0000-0000-0000-000000000000}"},
      {{0xFFFFFFFF, 0xFFFF, 0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
       L"{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}"},
      {{0x0000000A, 0x000B, 0x000C, {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08}},
       L"{0000000A-000B-000C-0102-030405060708}"},
  };
  for (const auto& c : cases) {
    wchar_t buffer[39];
    // The returned count, 39, includes the terminating zero.
    EXPECT_EQ(StringFromGUID2(c.guid, buffer, 39), 39) << c.text;
    EXPECT_STREQ(buffer, c.text);

    LPWSTR allocated = nullptr;
    ASSERT_EQ(StringFromCLSID(c.guid, &allocated), S_OK);
    EXPECT_STREQ(allocated, c.text);
    CoTaskMemFree(allocated);

    GUID parsed{};
    EXPECT_EQ(CLSIDFromString(c.text, &parsed), S_OK) << c.text;
    EXPECT_TRUE(parsed == c.guid) << c.text;
  }
}

TEST(GuidTextTest, BufferMustHoldTheTerminatingZero) {
  wchar_t buffer[39];
  std::wmemset(buffer, L'#', 39);
  // A 38-character buffer leaves no room for the zero. The call returns 0 and writes nothing.
  EXPECT_EQ(StringFromGUID2(kDriverClass, buffer, 38), 0);
  EXPECT_EQ(buffer[0], L'#');  // nothing written
  EXPECT_EQ(StringFromGUID2(kDriverClass, nullptr, 39), 0);
  EXPECT_EQ(StringFromCLSID(kDriverClass, nullptr), E_INVALIDARG);
}

TEST(GuidTextTest, ReadsEitherCaseOfHexDigits) {
  GUID parsed{};
  ASSERT_EQ(CLSIDFromString(L"{6798788b-26b5-4ac3-94c3-9f84deb6ab1d}", &parsed), S_OK);
  EXPECT_TRUE(parsed == kDriverClass);
  ASSERT_EQ(IIDFromString(L"{6798788B-26b5-4Ac3-94C3-9f84DEB6ab1D}", &parsed), S_OK);
  EXPECT_TRUE(parsed == kDriverClass);
}

TEST(GuidTextTest, RejectsMalformedTextAndKeepsTheOutput) {
  const wchar_t* malformed[] = {
      L"",
      L"6798788B-26B5-4AC3-94C3-9F84DEB6AB1D",     // no braces
      L"{6798788B-26B5-4AC3-94C3-9F84DEB6AB1D",    // no closing brace
      L"{6798788B-26B5-4AC3-94C3-9F84DEB6AB1D}x",  // trailing character
      L"{6798788B-26B5-4AC3-94C3-9F84DEB6AB1}",    // one digit short
      L"{6798788B-26B5-4AC3-94C39F84-DEB6AB1D}",   // dash misplaced
      L"{6798788B-26B5-4AC3-94C3-9F84DEB6AB1G}",   // not a hex digit
      L"{6798788B 26B5-4AC3-94C3-9F84DEB6AB1D}",   // blank for a dash
      L"{+798788B-26B5-4AC3-94C3-9F84DEB6AB1D}",   // sign
      L"(6798788B-26B5-4AC3-94C3-9F84DEB6AB1D)",   // wrong brackets
  };
  for (const wchar_t* text : malformed) {
    // Preloaded with a known GUID so that any partial write by a failed parse would show.
    GUID parsed = kDriverClass;
    EXPECT_EQ(CLSIDFromString(text, &parsed), CO_E_CLASSSTRING) << text;
    EXPECT_EQ(IIDFromString(text, &parsed), CO_E_CLASSSTRING) << text;
    EXPECT_TRUE(parsed == kDriverClass) << text;
  }
  // A null output GUID is an argument error, distinct from malformed text.
  EXPECT_EQ(CLSIDFromString(L"{6798788B-26B5-4AC3-94C3-9F84DEB6AB1D}", nullptr), E_INVALIDARG);
}

}  // namespace
