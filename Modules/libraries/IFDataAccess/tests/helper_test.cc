// The helper's value conversions, repeat suffixes and scaling-unit map.
#include <gtest/gtest.h>

#include "ifdataaccess/ifdata_access_helper.h"

namespace {

// Each case is converted four ways, and each conversion starts from a fresh copy of the text,
// because a conversion rewrites its argument.
TEST(AccessHelper, NumericConversionsDropUpToTheFirstBlank) {
  struct Case {
    const wchar_t* text;
    // Expected from both TextToLong and TextToInt; as_hex is the base-16 result and as_signed_dec
    // the base-10 one.
    LONG as_long;
    ULONG as_hex;
    LONG as_signed_dec;
  } cases[] = {
      {L"UBYTE 0x1F", 0, 31, 0},
      {L"0x1F", 0, 31, 0},
      {L"-12", -12, static_cast<ULONG>(-0x12), -12},
      {L"SWORD -12", -12, static_cast<ULONG>(-0x12), -12},
      {L"a b 7", 0, 0xB, 0},  // only the first word goes
      {L"word ", 0, 0, 0},    // nothing after the word
      {L"", 0, 0, 0},
      {L"x   42", 42, 0x42, 42},    // blanks ahead of the number are skipped
      {L"12abc", 12, 0x12ABC, 12},  // stops at the first non-digit
      {L"99999999999", 2147483647, 0xFFFFFFFF, 2147483647},  // clamped to 32 bits
  };
  QVCIFDataAccessHelper h;
  for (const Case& c : cases) {
    std::wstring v = c.text;
    EXPECT_EQ(h.TextToLong(v), c.as_long) << c.text;
    v = c.text;
    EXPECT_EQ(h.TextToInt(v), c.as_long) << c.text;
    v = c.text;
    EXPECT_EQ(h.TextToULong(v, 16), c.as_hex) << c.text;
    v = c.text;
    EXPECT_EQ(h.TextToSignedLong(v, 10), c.as_signed_dec) << c.text;
  }
  std::wstring v = L"UWORD 12";
  (void)h.TextToLong(v);
  EXPECT_EQ(v, L"12");  // the conversion changes the value text
  // Any non-empty text counts as set, even a lone blank; only the empty text gives 0.
  EXPECT_EQ(h.TextIsSet(L"UWORD 12"), 1);
  EXPECT_EQ(h.TextIsSet(L" "), 1);
  EXPECT_EQ(h.TextIsSet(L""), 0);
}

// The double blank in "0x1 2  0x3" yields an extra 0 token, so four values come out; once the text
// is used up, NextToken returns 0.
TEST(AccessHelper, NextTokenCutsOneBlankSeparatedNumber) {
  QVCIFDataAccessHelper h;
  std::wstring v = L"0x1 2  0x3";
  std::vector<ULONG> got;
  while (!v.empty()) got.push_back(h.NextToken(v, 16));
  EXPECT_EQ(got, (std::vector<ULONG>{1, 2, 0, 3}));
  EXPECT_EQ(h.NextToken(v, 16), 0u);
}

TEST(AccessHelper, RepeatSuffixAndScalingUnits) {
  QVCIFDataAccessHelper h;
  // A repeat count n appends "(#n+1)"; a count of 0 leaves the name unchanged.
  EXPECT_EQ(h.AppendRepeatSuffix(L"Raster", 0), L"Raster");
  EXPECT_EQ(h.AppendRepeatSuffix(L"Raster", 1), L"Raster(#2)");
  EXPECT_EQ(h.AppendRepeatSuffix(L"Raster", 10), L"Raster(#11)");
  // Codes outside the table, such as 7, -7 and 4, map to 1000; 200 and 300 share 103.
  const std::pair<LONG, int> units[] = {
      {-6, 0},    {-1, 5},    {0, 6},     {1, 8},     {2, 9},     {3, 10},   {100, 100}, {110, 101},
      {120, 102}, {200, 103}, {300, 103}, {400, 998}, {500, 999}, {7, 1000}, {-7, 1000}, {4, 1000}};
  for (const auto& [code, unit] : units) EXPECT_EQ(h.MapScalingUnit(code), unit) << code;
}

}  // namespace
