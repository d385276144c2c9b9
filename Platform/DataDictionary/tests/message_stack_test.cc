// The message stack and its catalogue.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include "catalogue.h"
#include "qvddapi/qvddapi.h"
#include "qvddapi/qvddhost.h"

using namespace qvddapi;

namespace {

// With a capacity of 3, the first two appends return 0.
TEST(MessageStack, AppendKeepsEntriesAndReportsCapacity) {
  QvDDNew();
  QvDDSetMessageCapacity(3);
  QVCDDMsgStack stack(nullptr);
  EXPECT_EQ(stack.Append(DDMsgInfo, 8334), 0);
  EXPECT_EQ(stack.Append(1, 8324, "a.dbc"), 0);
  // The entry that fills the stack and the closing entries after it are kept
  // in a reserve; each reports 4095.
  EXPECT_EQ(stack.Append(DDMsgWarning, 8330, "a.dbc", "x"), kDDMsgStackFull);
  EXPECT_EQ(stack.Append(DDMsgError, 8338), kDDMsgStackFull);
  // Four are kept: the three up to capacity and one closing entry.
  EXPECT_EQ(QvDDMessageCount(), 4u);
  // Appends beyond the reserve are not kept but are counted as dropped.
  for (int i = 0; i < 40; ++i) (void)stack.Append(DDMsgInfo, 8334);
  EXPECT_GT(QvDDMessageDropped(), 0u);
  QvDDMessage m;
  // Index 1 is the second entry. It was appended with raw type 1 and reads back as DDMsgError; its
  // single text sets only has_text1.
  ASSERT_TRUE(QvDDGetMessage(1, &m));
  EXPECT_EQ(m.type, DDMsgError);
  EXPECT_EQ(m.number, 8324);
  EXPECT_TRUE(m.has_text1);
  EXPECT_FALSE(m.has_text2);
  EXPECT_EQ(m.text1, "a.dbc");
  // An index past the kept entries returns false.
  EXPECT_FALSE(QvDDGetMessage(1000, &m));
}

TEST(MessageStack, FormatsInEnglishAndGerman) {
  // The fields are type, number, has_text1, has_text2, text1 and text2.
  QvDDMessage m{DDMsgError, 8324, true, false, "a.dbc", ""};
  std::string en = QvDDFormatMessage(m, QvDDLanguage::English);
  std::string de = QvDDFormatMessage(m, QvDDLanguage::German);
  EXPECT_NE(en.find("a.dbc"), std::string::npos);
  EXPECT_NE(de.find("a.dbc"), std::string::npos);
  EXPECT_NE(en, de);
  // No '%' is left, so every placeholder was replaced.
  EXPECT_EQ(en.find('%'), std::string::npos);
  QvDDMessage unknown{DDMsgInfo, 1, true, true, "x", "y"};
  // A number with no catalogue entry falls back to "Message <number>: text1, text2".
  EXPECT_EQ(QvDDFormatMessage(unknown, QvDDLanguage::English), "Message 1: x, y");
  // QvDDNew resets the language to English. Setting LANG to "GER" through the dictionary's
  // environment then switches it to German.
  QvDDNew();
  EXPECT_EQ(QvDDCurrentLanguage(), QvDDLanguage::English);
  QvDDSetEnvVar("LANG", "GER");
  EXPECT_EQ(QvDDCurrentLanguage(), QvDDLanguage::German);
}

// "%_" gives the blank between two texts that the first text lacks, and no
// second one: "IF_DATA" + "XCP" and "Typedef ... RECORD_LAYOUT " + "RL".
TEST(MessageStack, JoiningBlankOnlyWhereTheFirstTextLacksOne) {
  // One text1 lacks a trailing blank and one has it; both must yield exactly one blank before
  // "XCP".
  const struct {
    const char* text1;
    const char* expected;
  } kCases[] = {
      {"IF_DATA", "IF_DATA XCP is incomplete;"},
      {"Typedef object corresponding to RECORD_LAYOUT ",
       "Typedef object corresponding to RECORD_LAYOUT XCP is incomplete;"},
  };
  for (const auto& c : kCases) {
    QvDDMessage m{DDMsgError, 8552, true, true, c.text1, "XCP"};
    const std::string text = QvDDFormatMessage(m, QvDDLanguage::English);
    // rfind with position 0 checks that the text starts with the expected prefix.
    EXPECT_EQ(text.rfind(c.expected, 0), 0u) << text;
    QvDDMessage deleted{DDMsgWarning, 8554, true, true, c.text1, "XCP"};
    // The German warning text for the same pair must not contain a double blank either.
    EXPECT_EQ(QvDDFormatMessage(deleted, QvDDLanguage::German).find("  "), std::string::npos);
  }
}

TEST(Catalogue, NumbersAreUniqueAndTextsComplete) {
  std::set<std::uint16_t> seen;
  for (const auto& e : qvdd::AllMessages()) {
    // insert(...).second is false when the number was already seen.
    EXPECT_TRUE(seen.insert(e.number).second) << "twice: " << e.number;
    EXPECT_STRNE(e.english, "") << e.number;
    EXPECT_STRNE(e.german, "") << e.number;
    // Both languages use the same placeholders.
    for (const char* ph : {"%1", "%2", "%_"})
      EXPECT_EQ(std::string(e.english).find(ph) == std::string::npos,
                std::string(e.german).find(ph) == std::string::npos)
          << e.number << " " << ph;
  }
}

// Every message number that the sources append has a catalogue text.
TEST(Catalogue, EveryAppendedNumberHasAText) {
  namespace fs = std::filesystem;
  // This matches an Append call whose arguments before the next ';' contain a number from 8300 to
  // 8599. The lazy match takes the first such number.
  const std::regex append(R"(Append\s*\([^;]*?\b(8[3-5]\d\d)\b)");
  // This matches named constants starting with kMsg that are assigned a number in the same range.
  const std::regex constant(R"(\bkMsg\w*\s*=\s*(8[3-5]\d\d)\b)");
  int checked = 0;
  for (const char* dir : {"Modules", "Platform"}) {
    fs::path root = fs::path(QV_SOURCE_DIR) / dir;
    // A missing source directory is skipped, not reported.
    if (!fs::exists(root)) continue;
    for (const auto& f : fs::recursive_directory_iterator(root)) {
      auto ext = f.path().extension();
      if (ext != ".cc" && ext != ".h") continue;
      // Files under DataDictionary/tests are left out of the scan.
      if (f.path().string().find("DataDictionary/tests") != std::string::npos) continue;
      std::ifstream in(f.path());
      std::string text((std::istreambuf_iterator<char>(in)), {});
      for (const std::regex* re : {&append, &constant})
        for (std::sregex_iterator it(text.begin(), text.end(), *re), end; it != end; ++it) {
          // Group 1 holds the four digits of the number.
          int number = std::stoi((*it)[1]);
          EXPECT_NE(qvdd::FindMessage(static_cast<std::uint16_t>(number)), nullptr)
              << number << " in " << f.path();
          ++checked;
        }
    }
  }
  // The numbers of the two importers' message tables are all present.
  for (int n : {8310, 8338, 8343, 8400, 8421, 8550, 8599}) EXPECT_NE(qvdd::FindMessage(n), nullptr);
}

}  // namespace
