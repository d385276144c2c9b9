// Errors: every statement in error is reported with its line and skipped, and
// the parse goes on with the next statement; the result codes of DBCParse.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "callback_dump.h"
#include "dbc/dbcparse.h"

namespace {

// One parse of `text`: `result` is the expected DBCParse return, `dump` holds the expected
// non-error callback lines, and `diagnostics` holds the expected "<severity>@<line> <text>" lines.
// Each is compared as an exact string.
struct Case {
  const char* name;
  const char* text;
  int result;
  const char* dump;
  const char* diagnostics;
};

// clang-format off
const Case kCases[] = {
    {"BadIdentifierDropsItsSignals",
     "BU_: A\n"
     "BO_ x M: 8 A\n"
     " SG_ S : 0|8@1+ (1,0) [0|0] \"\" A\n"
     "BO_ 2 N: 8 A\n"
     " SG_ T : 0|8@1+ (1,0) [0|0] \"\" A\n",
     1,
     "BU A\n"
     "BO 2 k0 N 8 A\n"
     " SG T x0/-1 0|8@1+ e0 (1,0) [0|0] \"\" A in 2\n",
     "1@2 message identifier expected in the BO_ statement, found \"x M: 8 A\"; statement skipped\n"
     "1@3 signal S does not follow a readable BO_ statement; skipped\n"},
    {"SignalSyntaxError",
     "BU_: A\n"
     "BO_ 1 M: 8 A\n"
     " SG_ S : 0 8@1+ (1,0) [0|0] \"\" A\n"
     " SG_ T : 0|8@2+ (1,0) [0|0] \"\" A\n"
     " SG_ U : 0|8@1+ (1,0) [0|0] \"\" A\n",
     1,
     "BU A\n"
     "BO 1 k0 M 8 A\n"
     " SG U x0/-1 0|8@1+ e0 (1,0) [0|0] \"\" A in 1\n",
     "1@3 '|' expected in the SG_ statement, found \"8@1+ (1,0) [0|0] \"\" A\"; statement skipped\n"
     "1@4 byte order 0 or 1 expected in the SG_ statement, found \"2+ (1,0) [0|0] \"\" A\"; statement skipped\n"},
    {"UnterminatedText",
     "BU_: A\n"
     "BO_ 1 M: 8 A\n"
     "CM_ BO_ 1 \"never closed;\n"
     "BO_ 2 N: 8 A\n",
     1,
     "BU A\n"
     "BO 1 k0 M 8 A\n",
     "1@3 text in quotes is not closed before the end of the file; CM_ statement skipped\n"},
    {"UnknownStatementAndStrayText",
     "BU_: A\n"
     "FOO bar baz;\n"
     "} stray\n"
     "BO_ 1 M: 8 A\n",
     1,
     "BU A\n"
     "BO 1 k0 M 8 A\n",
     "2@2 unknown statement FOO skipped\n"
     "1@3 unexpected text \"} stray\"; skipped up to the next statement\n"},
    {"ControlCharacter",
     "BU_: A\n"
     "\x01 BO_ 1 M: 8 A\n"
     "BO_ 2 N: 8 A\n",
     1,
     "BU A\n"
     "BO 2 k0 N 8 A\n",
     "1@2 character code 1 is not allowed outside quotes; skipped up to the next statement\n"},
    {"IdentifierOutOfRange",
     "BU_: A\n"
     "BO_ 4294967296 M: 8 A\n"
     "BO_ 1 N: 8 A\n",
     1,
     "BU A\n"
     "BO 1 k0 N 8 A\n",
     "1@2 message identifier 4294967296 is out of range in the BO_ statement; statement skipped\n"},
    {"FractionalInteger",
     "BU_: A\n"
     "BO_ 1 M: 8 A\n"
     " SG_ S : 0.5|8@1+ (1,0) [0|0] \"\" A\n",
     1,
     "BU A\n"
     "BO 1 k0 M 8 A\n",
     "1@3 start bit 0.5 is not a whole number in the SG_ statement; statement skipped\n"},
    {"SignalBeforeAnyMessage",
     " SG_ S : 0|8@1+ (1,0) [0|0] \"\" A\n"
     "BU_: A\n",
     1,
     "BU A\n",
     "1@1 signal S does not follow a readable BO_ statement; skipped\n"},
    {"UnclosedBlockComment",
     "BU_: A\n"
     "/* open\n"
     "BO_ 1 M: 8 A\n",
     2,
     "BU A\n",
     "2@4 comment /* is not closed before the end of the file\n"},
    {"BadAttributeType",
     "BA_DEF_ BO_ \"X\" WORD 1 2;\n"
     "BA_DEF_ BO_ \"Y\" INT 0 1;\n",
     1,
     "BA_DEF o2 t0 Y [0|1] \n",
     "1@1 attribute type INT, HEX, FLOAT, STRING or ENUM expected in the BA_DEF_ statement, found \"1 2;\"; statement skipped\n"},
    {"MissingTransmitter",
     "BU_: A\n"
     "BO_ 1 M: 8\n"
     " SG_ S : 0|8@1+ (1,0) [0|0] \"\" A\n",
     1,
     "BU A\n",
     "1@2 transmitter expected in the BO_ statement, found \"end of line\"; statement skipped\n"
     "1@3 signal S does not follow a readable BO_ statement; skipped\n"},
};
// clang-format on

class ErrorsTest : public ::testing::TestWithParam<Case> {};

// Each case goes through a temporary file and the whole DBCParse path, and the exact wording of
// every diagnostic is part of the expectation.
TEST_P(ErrorsTest, ReportedWithLineAndSkipped) {
  const Case& c = GetParam();
  dbctest::ParseOutcome out = dbctest::ParseText(c.text);
  EXPECT_EQ(out.result, c.result);
  EXPECT_EQ(out.dump, c.dump);
  EXPECT_EQ(out.diagnostics, c.diagnostics);
}

// The case's name becomes the test name, so names must be unique and valid as gtest names.
INSTANTIATE_TEST_SUITE_P(Dbc, ErrorsTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A null path and a missing file both fail to open, while a directory path is expected to open but
// fail to read, which gives the other code.
TEST(ResultCodeTest, FileThatCannotBeOpenedOrRead) {
  EXPECT_EQ(dbctest::ParseFile("/nonexistent/dir/file.dbc").result, kDBCResultCannotOpen);
  EXPECT_EQ(DBCParse(nullptr, nullptr), kDBCResultCannotOpen);
  EXPECT_EQ(dbctest::ParseFile("/tmp").result, kDBCResultCannotRead);
}

// An empty file is a successful parse with no callbacks at all.
TEST(ResultCodeTest, EmptyFileIsOk) {
  dbctest::ParseOutcome out = dbctest::ParseText("");
  EXPECT_EQ(out.result, kDBCResultOk);
  EXPECT_EQ(out.dump, "");
}

// Shared by both callbacks below, so each check counts calls of both kinds together.
int g_calls = 0;
// Returns true on the first call and false on the second, when g_calls reaches 2.
bool StopAtSecond(const DBCMessageRecord*) { return ++g_calls < 2; }
bool StopAtFirstError(const DBCErrorRecord*) {
  ++g_calls;
  return false;
}

TEST(ResultCodeTest, CallbackReturningFalseStopsTheParse) {
  char path[] = "/tmp/dbcparse_stop_XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  // Three good messages followed by two unreadable BO_ lines, so a parse that is never stopped
  // ends with errors.
  const char text[] = "BO_ 1 A: 8 N\nBO_ 2 B: 8 N\nBO_ 3 C: 8 N\nBO_ x\nBO_ y\n";
  // sizeof text - 1 leaves out the terminating null.
  ASSERT_EQ(write(fd, text, sizeof text - 1), static_cast<ssize_t>(sizeof text - 1));
  close(fd);

  DBCCallbacks cb{};
  cb.message = StopAtSecond;
  SetCallbacks(cb);
  g_calls = 0;
  EXPECT_EQ(DBCParse(path, nullptr), kDBCResultStopped);
  // A count of 2 shows that the third message never reached the callback after the refusal.
  EXPECT_EQ(g_calls, 2);

  cb = DBCCallbacks{};
  cb.error = StopAtFirstError;
  cb.message = StopAtSecond;
  SetCallbacks(cb);
  g_calls = 0;
  EXPECT_EQ(DBCParse(path, nullptr), kDBCResultStopped);
  EXPECT_EQ(g_calls, 1);  // no message reaches the plug-in after a refused diagnostic

  cb = DBCCallbacks{};  // no callbacks at all: parsed, nothing delivered
  SetCallbacks(cb);
  // With no callbacks installed the file is still parsed, and its bad lines give the error result.
  EXPECT_EQ(DBCParse(path, nullptr), kDBCResultErrors);
  std::remove(path);
}

TEST(DiagnosticTextTest, GermanWhenAsked) {
  const char* text = "BU_: A\nBO_ 2048 M: 8 A\nBO_ 1 N: 8\n";
  // "GER" selects German, and "transmitter" and "end of file" come out as the term table's
  // "Sender" and "Dateiende". Severity 2 marks the identifier read as extended, and severity 1
  // marks the skipped statement.
  EXPECT_EQ(dbctest::ParseText(text, "GER").diagnostics,
            "2@2 Botschaft M: Kennung 2048 hat mehr als 11 Bit, aber kein Extended-Kennzeichen; "
            "als Extended gelesen\n"
            "1@3 Sender erwartet in der Anweisung BO_, gefunden \"Dateiende\"; Anweisung "
            "übersprungen\n");
  EXPECT_EQ(dbctest::ParseText(text, "ENG").diagnostics,
            "2@2 message M: identifier 2048 has more than 11 bits but no extended flag; read as "
            "extended\n"
            "1@3 transmitter expected in the BO_ statement, found \"end of file\"; statement "
            "skipped\n");
}

TEST(DiagnosticTextTest, FloodOfErrorsIsCappedButCounted) {
  std::string text;
  // 3000 unreadable lines, followed by one good message that must still be parsed after the flood.
  for (int i = 0; i < 3000; ++i) text += "BO_ x\n";
  text += "BO_ 1 M: 8 A\n";
  dbctest::ParseOutcome out = dbctest::ParseText(text);
  EXPECT_EQ(out.result, kDBCResultErrors);
  EXPECT_EQ(out.messages, 1);
  int lines = 0;
  for (char c : out.diagnostics) lines += c == '\n';
  EXPECT_EQ(lines, 1000);
  EXPECT_NE(out.diagnostics.find("3@1000 more than 999 problems"), std::string::npos)
      << out.diagnostics.substr(out.diagnostics.size() - 200);
}

}  // namespace
