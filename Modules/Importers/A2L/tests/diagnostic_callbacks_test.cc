// The diagnostic callbacks called directly, as the parser calls them.
#include <gtest/gtest.h>

#include <filesystem>

#include "a2l_test_support.h"
#include "src/diagnostic_callbacks.h"
#include "src/run_state.h"

using namespace qvddapi;
using namespace a2ltest;
using ::testing::ElementsAre;

namespace {

// Fixture that resets the shared run state before each test. The dictionary is set up first, then
// the object returned by RunState() is overwritten with a default A2LRunState, so flags, lines and
// include lists from an earlier test never carry over.
class DiagnosticCallbacks : public DictionaryTest {
 protected:
  void SetUp() override {
    DictionaryTest::SetUp();
    state_ = A2LRunState();
  }
  // A reference member bound once to the object RunState() returns; the assignment in SetUp
  // replaces that object's contents, it does not rebind the reference.
  A2LRunState& state_ = RunState();
};

// The parser passes a zero-based line, which is kept one-based as a number and as text: 41 becomes
// 42 and "42". A null pointer still returns 0 and leaves the stored line as it was.
TEST_F(DiagnosticCallbacks, LineInfoKeepsTheOneBasedLine) {
  const std::int32_t zero_based = 41;
  EXPECT_EQ(OnLineInfo(&zero_based), 0);
  EXPECT_EQ(state_.current_line, 42);
  EXPECT_STREQ(state_.current_line_text, "42");
  EXPECT_EQ(OnLineInfo(nullptr), 0);
  EXPECT_EQ(state_.current_line, 42);
}

TEST_F(DiagnosticCallbacks, WarningsAndErrorsGoToTheStackWithTheLine) {
  const std::int32_t line = 9;
  OnLineInfo(&line);
  EXPECT_EQ(OnWarning(209, "double definition\n"), 0);
  EXPECT_EQ(OnWarning(12, "odd value\n"), 0);
  EXPECT_FALSE(state_.failure);
  EXPECT_EQ(OnError(0, "broken\n"), 1);
  EXPECT_THAT(Messages(),
              ElementsAre(Msg{3, 8594, "double definition", ""}, Msg{3, 8411, "odd value", "10"},
                          Msg{1, 8411, "broken", "10"}));
  EXPECT_TRUE(state_.failure);
  EXPECT_TRUE(state_.parser_error);
  EXPECT_FALSE(state_.capacity);
}

struct DetailedCase {
  std::int32_t language;
  const char* token;
  const char* message;
  const char* text;
};

// A null or empty token gives the "line N : message" form. A message "error: syntax" is left out
// and only the token is shown. Language 49 uses the German words. Each call also sets
// current_line_text to the passed line.
TEST_F(DiagnosticCallbacks, DetailedErrorTextForms) {
  const DetailedCase cases[] = {
      {1, nullptr, "unexpected end", "'a.a2l', line 7 : unexpected end"},
      {1, "", "unexpected end", "'a.a2l', line 7 : unexpected end"},
      {1, "MODUL", "error: syntax", "'a.a2l', line 7, token 'MODUL'"},
      {1, "MODUL", "unknown keyword", "'a.a2l', line 7, token 'MODUL' : unknown keyword"},
      {49, "MODUL", "error: syntax", "'a.a2l', Zeile 7, Symbol 'MODUL'"},
      {49, nullptr, "x", "'a.a2l', Zeile 7 : x"},
  };
  for (const DetailedCase& c : cases) {
    QvDDClearMessages();
    state_.language = c.language;
    EXPECT_EQ(OnErrorDetailed(0, "a.a2l", 7, c.token, c.message), 1);
    EXPECT_THAT(Messages(), ElementsAre(Msg{1, 8401, c.text, "7"})) << c.text;
    EXPECT_STREQ(state_.current_line_text, "7");
  }
  EXPECT_TRUE(state_.parser_error);
}

// A 3000-byte token still yields one message, whose text is cut to 1023 bytes.
TEST_F(DiagnosticCallbacks, DetailedErrorTextIsBounded) {
  const std::string token(3000, 't');
  OnErrorDetailed(0, "a.a2l", 1, token.c_str(), "m");
  const std::vector<Msg> all = Messages();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].text1.size(), 1023u);
}

// With room for only one message, the detailed error sets capacity and keeps its full text and
// line in the run state.
TEST_F(DiagnosticCallbacks, DetailedErrorAtCapacityIsSaved) {
  QvDDSetMessageCapacity(1);
  OnErrorDetailed(0, "a.a2l", 3, "x", "bad");
  EXPECT_TRUE(state_.capacity);
  EXPECT_EQ(state_.saved_error_text, "'a.a2l', line 3, token 'x' : bad");
  EXPECT_EQ(state_.saved_error_line, "3");
}

// Only paths whose extension begins with A2L in any case are listed, in first-seen order. A path
// equal to a listed one ignoring case is skipped. AML files, names without an extension and null
// are dropped, yet every call returns 0.
TEST_F(DiagnosticCallbacks, IncludeListsEachA2LFileOnce) {
  EXPECT_EQ(OnInclude("/data/main.a2l"), 0);
  EXPECT_EQ(OnInclude("/data/part.A2L"), 0);
  EXPECT_EQ(OnInclude("/DATA/MAIN.A2L"), 0);  // the same path in other case
  EXPECT_EQ(OnInclude("/data/if_data.aml"), 0);
  EXPECT_EQ(OnInclude("/data/noextension"), 0);
  EXPECT_EQ(OnInclude("C:\\ecu\\sub.a2lx"), 0);  // the extension begins with A2L
  EXPECT_EQ(OnInclude(nullptr), 0);
  EXPECT_THAT(state_.include_list,
              ElementsAre("/data/main.a2l", "/data/part.A2L", "C:\\ecu\\sub.a2lx"));
}

// A bare name is joined to the current directory with '/'.
TEST_F(DiagnosticCallbacks, IncludeOfABareNameIsTakenFromTheCurrentDirectory) {
  EXPECT_EQ(OnInclude("local.a2l"), 0);
  ASSERT_EQ(state_.include_list.size(), 1u);
  EXPECT_EQ(state_.include_list[0], std::filesystem::current_path().string() + "/local.a2l");
}

// OnA2ml stores the line after the current one, 4 giving 5. Of the four null-record callbacks,
// only UNIT leaves a message: 8420 at severity 3.
TEST_F(DiagnosticCallbacks, NotedKeywords) {
  const std::int32_t line = 4;
  OnLineInfo(&line);
  EXPECT_EQ(OnA2ml("/begin A2ML /end A2ML"), 0);
  EXPECT_EQ(state_.last_block_line, 5);
  EXPECT_EQ(OnUnit(nullptr), 0);
  EXPECT_EQ(OnFrame(nullptr), 0);
  EXPECT_EQ(OnUserRights(nullptr), 0);
  EXPECT_EQ(OnVariantCoding(nullptr), 0);
  EXPECT_THAT(Messages(), ElementsAre(Msg{3, 8420, "UNIT", ""}));
}

}  // namespace
