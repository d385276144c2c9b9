// The error module's base: binding, the statuses SetError returns, the
// reports it keeps, and their texts in both languages.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "errormodule/qverrormodule.h"

namespace {

// A component as the readers are: it derives from the base and reports
// through the protected SetError.
class Reporter : public QVCMessageModuleBase {
 public:
  // Exposes the protected SetError to the tests. It always passes 0 as the second argument and
  // hands both texts on unchanged, nulls included.
  long Report(long number, const wchar_t* text1, const wchar_t* text2) {
    return SetError(number, 0, text1, text2);
  }
};

// Binds to QVERR_MainModDevices, module number 1000 and the name IFDataAccess, which the format
// tests expect in their output. EXPECT_EQ does not stop the test, so a failed bind still returns
// the reporter.
Reporter BoundReporter() {
  Reporter reporter;
  EXPECT_EQ(reporter.CreateBase(QVERR_MainModDevices, 1000, nullptr, L"IFDataAccess"), 0);
  return reporter;
}

TEST(MessageModule, SetErrorReturnsANegativeStatusThatIsNeverTheReadersOwn) {
  Reporter unbound;
  Reporter bound = BoundReporter();
  Reporter refused;
  // A module value of -1 and a negative module number are refused with E_INVALIDARG and leave the
  // reporter unbound. This gives a third state to check besides unbound and bound.
  EXPECT_EQ(refused.CreateBase(static_cast<QVERR_MainModEnum>(-1), -5, nullptr, nullptr),
            E_INVALIDARG);
  EXPECT_FALSE(refused.IsBound());
  for (Reporter* reporter : {&unbound, &bound, &refused}) {
    // The numbers cover zero, the numbers that have texts, the 16-bit edge at 65535 and 65536, and
    // the negatives -1 and -3, which the status itself must never equal.
    for (long number : {0L, 1L, 3L, 100L, 102L, 150L, 199L, 65535L, 65536L, -1L, -3L}) {
      const long status = reporter->Report(number, nullptr, nullptr);
      EXPECT_LT(status, 0) << number;
      EXPECT_NE(status, -1) << number;
      EXPECT_NE(status, -3) << number;
      EXPECT_EQ(status, reporter->ErrorStatus(number));
    }
  }
  // Fixed per module and number: the same number gives the same status, and
  // another number another one.
  EXPECT_EQ(bound.Report(199, L"x", nullptr), bound.Report(199, nullptr, L"y"));
  EXPECT_NE(bound.ErrorStatus(100), bound.ErrorStatus(102));
  // Pins the exact bit pattern for number 199. Masking with 0xFFFFFFFF makes the check the same
  // whether long is 32 or 64 bits wide.
  EXPECT_EQ(static_cast<unsigned long>(bound.ErrorStatus(199)) & 0xFFFFFFFFu, 0xA00600C7u);
}

// Each SetError call appends one report with the number, both texts and the returned status. A
// null text is marked absent through has_text1 and has_text2, not stored as an empty string.
TEST(MessageModule, KeepsTheReportsInOrderWithNullTextsAbsent) {
  Reporter reporter = BoundReporter();
  const long status = reporter.Report(102, L"ASAP1B_CCP", L"->RASTER");
  (void)reporter.Report(150, nullptr, nullptr);
  (void)reporter.Report(199, L"ASAP1B_CCP", nullptr);
  const std::vector<QvErrReport>& reports = reporter.GetReports();
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ(reports[0].number, 102);
  EXPECT_EQ(reports[0].text1, L"ASAP1B_CCP");
  EXPECT_EQ(reports[0].text2, L"->RASTER");
  EXPECT_EQ(reports[0].status, status);
  EXPECT_EQ(reports[1].number, 150);
  EXPECT_FALSE(reports[1].has_text1);
  EXPECT_FALSE(reports[1].has_text2);
  EXPECT_TRUE(reports[2].has_text1);
  EXPECT_FALSE(reports[2].has_text2);

  // The copy is deep: clearing the original's reports afterwards leaves the copy's three reports
  // in place.
  Reporter copy = reporter;  // the copy keeps the binding and the reports
  EXPECT_EQ(copy.GetReports().size(), 3u);
  EXPECT_EQ(copy.GetModuleName(), L"IFDataAccess");
  reporter.ClearReports();
  EXPECT_TRUE(reporter.GetReports().empty());
  EXPECT_EQ(copy.GetReports().size(), 3u);
}

// Templates are looked up by main module, module number, error number and language. Number 101 and
// module number 20 have no template and give nullptr.
TEST(MessageModule, EveryNumberOfTheAccessLibraryHasTextsInBothLanguages) {
  for (long number : {100L, 102L, 150L, 199L}) {
    for (QvErrLanguage language : {QvErrLanguage::English, QvErrLanguage::German}) {
      const wchar_t* text = QvErrMessageTemplate(QVERR_MainModDevices, 1000, number, language);
      ASSERT_NE(text, nullptr) << number;
      const std::wstring t(text);
      EXPECT_NE(t.find(L"%1"), std::wstring::npos) << number;
      EXPECT_NE(t.find(L"%2"), std::wstring::npos) << number;
    }
  }
  EXPECT_EQ(QvErrMessageTemplate(QVERR_MainModDevices, 1000, 101, QvErrLanguage::English), nullptr);
  EXPECT_EQ(QvErrMessageTemplate(QVERR_MainModDevices, 20, 100, QvErrLanguage::English), nullptr);
}

TEST(MessageModule, FormatsAReportWithItsTexts) {
  Reporter reporter = BoundReporter();
  // The 1024 characters check that FormatText does not cut a long argument short.
  const std::wstring segment(1024, L'S');  // a segment name as long as a name may be
  const std::wstring detail = QVCMessageModuleBase::FormatText(
      L".(Details: The '%s' contains no '%s' IF_DATA)", segment.c_str(), L"ASAP1B_CCP");
  EXPECT_EQ(detail, L".(Details: The '" + segment + L"' contains no 'ASAP1B_CCP' IF_DATA)");
  (void)reporter.Report(199, L"ASAP1B_CCP", detail.c_str());
  (void)reporter.Report(102, L"ASAP1B_CCP", nullptr);
  (void)reporter.Report(777, L"a", L"b");

  const auto& reports = reporter.GetReports();
  const std::wstring english = reporter.FormatReport(reports[0], QvErrLanguage::English);
  // rfind at position 0 matches only at the start, so this checks the prefix: module name, number
  // in parentheses, then the template with text1 filled in.
  EXPECT_EQ(english.rfind(L"IFDataAccess (199): The ASAP1B_CCP IF_DATA could not be taken", 0), 0u);
  EXPECT_NE(english.find(detail), std::wstring::npos);
  const std::wstring german = reporter.FormatReport(reports[0], QvErrLanguage::German);
  EXPECT_NE(german.find(L"Die IF_DATA ASAP1B_CCP"), std::wstring::npos);
  EXPECT_NE(german.find(detail), std::wstring::npos);
  // Report 102 has no second text, yet no placeholder may remain in the output.
  EXPECT_EQ(reporter.FormatReport(reports[1], QvErrLanguage::English).find(L"%"),
            std::wstring::npos);
  // Number 777 has no template, so the output falls back to Error, the number, and the two texts
  // joined by a space.
  EXPECT_EQ(reporter.FormatReport(reports[2], QvErrLanguage::English),
            L"IFDataAccess (777): Error 777: a b");
}

// %s takes a wide string, as in the Windows wide printf family. A null string prints as (null) and
// %% gives one %. An unknown conversion such as %q and a trailing lone % are copied as they are,
// and a null format gives an empty string.
TEST(MessageModule, FormatTextFollowsTheWindowsWideConversions) {
  const struct {
    std::wstring got, expected;
  } cases[] = {
      {QVCMessageModuleBase::FormatText(L"->%s No.%d", L"SOURCE", 1), L"->SOURCE No.1"},
      {QVCMessageModuleBase::FormatText(L".(Details: Invalid pointer for '%s%s')",
                                        L"Variable Description", L""),
       L".(Details: Invalid pointer for 'Variable Description')"},
      {QVCMessageModuleBase::FormatText(L"%s|%ls|%ld|%u|%x|%%|%q", nullptr, L"w", 7L, 3u, 255u),
       L"(null)|w|7|3|ff|%|%q"},
      {QVCMessageModuleBase::FormatText(L"end %"), L"end %"},
      {QVCMessageModuleBase::FormatText(nullptr), L""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(MessageModule, SetMessageModuleRenames) {
  Reporter reporter = BoundReporter();
  // A null name is refused. A valid name replaces the old one but keeps module number 1000 from
  // the binding.
  EXPECT_EQ(reporter.SetMessageModule(nullptr), E_INVALIDARG);
  EXPECT_EQ(reporter.SetMessageModule(L"Other"), 0);
  EXPECT_EQ(reporter.GetModuleName(), L"Other");
  EXPECT_EQ(reporter.GetModuleNumber(), 1000);
}

}  // namespace
