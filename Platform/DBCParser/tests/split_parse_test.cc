// A large text is read in two halves at once. Whatever the point
// where the halves meet, the callbacks, diagnostics (with their lines), result
// and stop behaviour must be those of a parse on one thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "callback_dump.h"
#include "src/parse_buffer.h"
#include "src/split_parse.h"
#include "thread_start_fault.h"

namespace {

using dbctest::Capture;
using dbctest::ParseOutcome;

// Parses `text` on one thread (no `at`), or in halves meeting at `at`.
ParseOutcome Parse(const std::string& text, std::optional<std::size_t> at, bool* shared = nullptr,
                   int stopAt = 0) {
  return Capture(
      [&](const DBCCallbacks& cb) {
        dbc::ParseSplit split;
        // Threshold 0 lets any text be split at `at`, while SIZE_MAX with no `at` gives the
        // one-thread reference parse.
        split.threshold = at ? 0 : SIZE_MAX;
        split.at = at.value_or(dbc::ParseSplit::kMiddle);
        std::int32_t result = dbc::ParseBuffer(text, cb, dbc::Language::kEnglish, split);
        // ParseBuffer reports in split.shared whether the halves were really parsed apart and
        // joined; the tests use it to prove that a split happened.
        if (shared != nullptr) *shared = split.shared;
        return result;
      },
      stopAt);
}
ParseOutcome ParseAlone(const std::string& text, int stopAt = 0) {
  return Parse(text, std::nullopt, nullptr, stopAt);
}

// The message and signal counters are not compared, because the dump already holds every message
// and signal line.
void ExpectSame(const ParseOutcome& alone, const ParseOutcome& split, const std::string& where) {
  EXPECT_EQ(alone.result, split.result) << where;
  EXPECT_EQ(alone.diagnostics, split.diagnostics) << where;
  EXPECT_EQ(alone.dump, split.dump) << where;
}

// Common prologue of every fixture, so each one has nodes A and B and value table T before its
// first BO_.
const char kHeader[] =
    "VERSION \"1\"\n\nNS_ :\n\tCM_\n\nBS_:\n\nBU_: A B\nVAL_TABLE_ T 1 \"one\" 0 \"zero\";\n\n";

struct Fixture {
  const char* name;
  std::string text;
  // Set to false for the long fixture, so only its start and its line starts of BO_ are tried.
  bool everyByte = true;  // split at every byte, not only at lines that begin with BO_
};

// More diagnostics than reach the callback, in both halves.
std::string ManyErrors() {
  std::string text = std::string(kHeader) + "BO_ 1 M1: 8 A\n";
  // 700 unknown statements before M2 and 700 unreadable signals after it give both halves more
  // diagnostics than the error callback receives, which errors_test caps at 1000 lines.
  for (int i = 0; i < 700; ++i) text += "BAD_ " + std::to_string(i) + ";\n";
  text += "BO_ 2 M2: 8 A\n SG_ S2 : 0|8@1+ (1,0) [0|255] \"\" B\n";
  for (int i = 0; i < 700; ++i) text += " SG_ Bad : x|8@1+ (1,0) [0|1] \"\" B\n";
  return text + "BO_ 3 M3: 8 A\nCM_ SG_ 9 Nowhere \"missing\";\n";
}

// The second fixture hides BO_ lines inside a quoted comment and a block comment, so a split that
// lands there must not start a message. The third mixes a bad start bit, a DLC of 99, an
// identifier above 11 bits, an overflowing factor, a nameless message, an unknown statement, late
// BU_ and VERSION statements and an unclosed comment.
const std::vector<Fixture> kFixtures = {
    {"one message", std::string(kHeader) + "BO_ 1 M1: 8 A\n SG_ S1 : 0|8@1+ (1,0) [0|255] \"\" B\n"
                                           "CM_ SG_ 1 S1 \"first\";\n"},
    {"comment spanning lines that begin with BO_",
     std::string(kHeader) +
         "BO_ 1 M1: 8 A\n SG_ S1 : 0|8@1+ (1,0) [0|255] \"\" B\n"
         "CM_ BO_ 1 \"text over lines\nBO_ 2 Fake: 8 A\n SG_ F : 0|8@1+ (1,0) [0|1] \"\" B\n\";\n"
         "/* a block comment\nBO_ 3 Hidden: 8 A\n*/\n"
         "BO_ 4 M4: 8 B\n SG_ S4 m1 : 0|8@1+ (1,0) [0|255] \"km\" A\n SG_ X M : 8|8@1+ (1,0) [0|1] "
         "\"\" A\n"
         "BO_TX_BU_ 4 : A,B;\n"
         "BO_ 5 M5: 8 A\n SG_ S5 : 0|16@0- (0.5,-1) [-10|10] \"\" A\n"
         "VAL_ 1 S1 1 \"on\" 0 \"off\";\nVAL_ 5 S5 3 \"three\";\n"
         "BA_DEF_ BO_ \"Cycle\" INT 0 100;\nBA_DEF_DEF_ \"Cycle\" 10;\nBA_ \"Cycle\" BO_ 4 20;\n"
         "SIG_VALTYPE_ 5 S5 : 1;\nSG_MUL_VAL_ 4 S4 X 1-1;\n"},
    {"errors in both halves and an unclosed comment at the end",
     std::string(kHeader) + "BO_ 1 M1: 8 A\n SG_ S1 : 0|8@1+ (1,0) [0|255] \"\" B\n SG_ Bad : "
                            "x|8@1+ (1,0) [0|1] \"\" B\n"
                            "BO_ 2 M2: 99 A\n SG_ S2 : 0|8@1+ (1,0) [0|255] \"\" B\n"
                            "BO_ 4000 M3: 8 A\n SG_ S3 : 0|8@1+ (1.0e999,0) [0|255] \"\" B\n"
                            "BO_ 3 : 8 A\n SG_ Orphan : 0|8@1+ (1,0) [0|255] \"\" B\n"
                            "WHAT_ is this;\nBO_ 6 M6: 8 A\n SG_ S6 : 0|8@1+ (1,0) [0|255] \"\" B\n"
                            "CM_ SG_ 9 Nowhere \"missing\";\nVAL_ 1 S2 1 \"x\";\nBO_ 7 M7: 8 A\n"
                            "BU_: C\nVERSION \"2\"\n/* never closed\nBO_ 8 M8: 8 A\n"},
    {"a text that ends inside a string",
     std::string(kHeader) + "BO_ 1 M1: 8 A\nBO_ 2 M2: 8 A\nCM_ \"open\nBO_ 3 M3: 8 A\n"},
    {"Windows-1252 text in both halves",
     std::string(kHeader) + "BO_ 1 M1: 8 A\n SG_ S1 : 0|8@1+ (1,0) [0|255] \"\xB0"
                            "C\" B\n"
                            "BO_ 2 M2: 8 A\n SG_ S2 : 0|8@1+ (1,0) [0|255] \"\xE4\" B\n"},
    {"UTF-8 characters of two to four bytes",
     std::string(kHeader) + "BO_ 1 M1: 8 A\n SG_ S1 : 0|8@1+ (1,0) [0|255] \"\xC2\xB0"
                            "C\" B\n"
                            "BO_ 2 M2: 8 A\n SG_ S2 : 0|8@1+ (1,0) [0|255] \"\xE2\x82\xAC\" B\n"
                            "CM_ BO_ 2 \"\xF0\x9D\x84\x9E\";\n"},
    {"more diagnostics than are reported", ManyErrors(), false},
};

// Every offset of `text`, or only its start and the lines that begin with BO_
// (a split always moves on to one of those).
std::vector<std::size_t> SplitPoints(const std::string& text, bool everyByte) {
  std::vector<std::size_t> points;
  for (std::size_t i = 0; i <= text.size(); ++i)
    if (everyByte || i == 0 || (text[i - 1] == '\n' && text.compare(i, 3, "BO_") == 0))
      points.push_back(i);
  return points;
}

// The callbacks that may ask to stop: all of them in a short parse; else the
// first ones, some of each half and those around the limit of reported
// diagnostics.
std::vector<int> StopPoints(const ParseOutcome& alone) {
  std::string calls = alone.diagnostics + alone.dump;
  // The newlines of both strings are counted as the number of callbacks. With 1500 of them the
  // points are 1 to 80, then 750, 800, 999, 1000, 1001, 1499 and 1500, where 999 to 1001 lie
  // around the 1000-line diagnostic cap.
  int total = static_cast<int>(std::count(calls.begin(), calls.end(), '\n'));
  std::vector<int> points;
  for (int i = 1; i <= total && i <= 80; ++i) points.push_back(i);
  if (total > 80) points.insert(points.end(), {total / 2, 800, 999, 1000, 1001, total - 1, total});
  return points;
}

TEST(SplitParse, FixturesGiveTheSameCallbacksWhereverTheHalvesMeet) {
  for (const Fixture& f : kFixtures) {
    // The one-thread parse of each fixture is the reference for every split point.
    ParseOutcome alone = ParseAlone(f.text);
    bool everShared = false;
    for (std::size_t at : SplitPoints(f.text, f.everyByte)) {
      bool shared = false;
      ExpectSame(alone, Parse(f.text, at, &shared),
                 std::string(f.name) + " at " + std::to_string(at));
      everShared = everShared || shared;
    }
    // At least one split per fixture must really have been parsed in halves, so the test cannot
    // pass only through fallbacks to one thread.
    EXPECT_TRUE(everShared) << f.name;
  }
}

TEST(SplitParse, AStopInEitherHalfStopsAsOnOneThread) {
  for (const Fixture& f : kFixtures) {
    ParseOutcome alone = ParseAlone(f.text);
    for (int stopAt : StopPoints(alone)) {
      // The reference is a one-thread parse refused at the same callback, and only the BO_ line
      // points are tried, which keeps down the number of parses.
      ParseOutcome stopped = ParseAlone(f.text, stopAt);
      for (std::size_t at : SplitPoints(f.text, false))
        ExpectSame(
            stopped, Parse(f.text, at, nullptr, stopAt),
            std::string(f.name) + " stop " + std::to_string(stopAt) + " at " + std::to_string(at));
    }
  }
}

// When the system starts no thread, the calling thread reads the whole text.
TEST(SplitParse, NoThreadToStartReadsOnOneThread) {
  for (const Fixture& f : kFixtures) {
    const ParseOutcome alone = ParseAlone(f.text);
    // While this object is in scope the test expects thread starts to be refused. `shared` starts
    // true, so the check below sees ParseBuffer clear it, and a Refused() count above 0 shows that
    // a start was attempted.
    qvtest::ThreadStartFault no_threads;
    bool shared = true;
    ExpectSame(alone, Parse(f.text, dbc::ParseSplit::kMiddle, &shared), f.name);
    EXPECT_FALSE(shared) << f.name;
    EXPECT_GT(qvtest::ThreadStartFault::Refused(), 0) << f.name;
  }
}

TEST(SplitParse, TheSecondHalfStartsAtALineThatBeginsWithBO) {
  // Lines start at offsets 0, 13, 20, 37 and 50, and the text is 63 bytes long.
  const std::string text = "BO_ 1 A: 8 N\n BO_ 2\nBO_TX_BU_ 1 : N;\nBO_\t3 C: 8 N\nBO_ 4 D: 8 N\n";
  struct Case {
    std::size_t from;
    std::size_t expected;
  } cases[] = {{0, 37}, {37, 37}, {38, 50}, {51, std::string::npos}};
  for (const Case& c : cases) EXPECT_EQ(dbc::FindMessageLine(text, c.from), c.expected) << c.from;
}

TEST(SplitParse, CorpusFilesGiveTheSameCallbacksInHalves) {
  int files = 0;
  int shared = 0;  // parses whose halves were joined
  for (const auto& entry : std::filesystem::directory_iterator(QV_CORPUS_DIR "/dbc")) {
    std::string ext = entry.path().extension().string();
    if (ext != ".dbc" && ext != ".DBC") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::string text = bytes.str();
    ParseOutcome alone = ParseAlone(text);
    // kMiddle plus the offsets a quarter and three quarters into the text; the split itself moves
    // on to a line that begins with BO_.
    for (std::size_t at : {dbc::ParseSplit::kMiddle, text.size() / 4, text.size() * 3 / 4}) {
      bool joined = false;
      ExpectSame(alone, Parse(text, at, &joined),
                 entry.path().filename().string() + " at " + std::to_string(at));
      shared += joined ? 1 : 0;
    }
    ++files;
  }
  EXPECT_GT(files, 0);
  // More joins than files means that, on average, more than one of the three splits per file was
  // really parsed in halves.
  EXPECT_GT(shared, files);
}

}  // namespace
