// Parsing ahead on a worker thread makes the same callbacks as parsing on the
// calling thread: same order, same record contents, same diagnostics and line
// numbers, same view through the entry points, same result, and the same
// stop when a callback asks for it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "call_trace.h"
#include "parse_mode.h"
#include "recorder.h"
#include "thread_start_fault.h"

namespace asap2_test {
namespace {

namespace fs = std::filesystem;

// The first line where two traces differ, for the failure message.
std::string FirstDifference(const std::string& a, const std::string& b) {
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  size_t start = a.rfind('\n', i == 0 ? 0 : i - 1);
  start = start == std::string::npos ? 0 : start + 1;
  auto line = [start](const std::string& s) {
    return s.substr(start, std::min<size_t>(s.find('\n', start) - start, 400));
  };
  return "direct: " + line(a) + "\nahead:  " + line(b);
}

// Both ways over `path`; returns the direct trace.
CallTrace ExpectSameCalls(const std::string& path, int stop_at = -1) {
  CallTrace direct = TraceParse(path, kAsap2ParseDirect, stop_at);
  CallTrace ahead = TraceParse(path, kAsap2ParseAhead, stop_at);
  EXPECT_EQ(direct.result, ahead.result);
  EXPECT_EQ(direct.calls, ahead.calls);
  EXPECT_EQ(direct.after, ahead.after);
  EXPECT_TRUE(direct.text == ahead.text) << FirstDifference(direct.text, ahead.text);
  EXPECT_FALSE(ahead.on_other_thread);
  return direct;
}

const char kA2ml[] =
    "/begin A2ML\n"
    "block \"IF_DATA\" taggedunion { \"XCP\" struct { taggedstruct {\n"
    "  block \"B\" struct { uint; ulong; }; (\"R\" uint)*; }; };\n"
    "  \"ASAP1B_CCP\" taggedstruct { \"KP_BLOB\" struct { uint; ulong; uint; }; }; };\n"
    "/end A2ML\n";

std::string Measurement(int i) {
  std::string n = std::to_string(i);
  return "/begin MEASUREMENT m" + n + " \"meas " + n + "\" UWORD CM 0 0 0 " + n +
         "\n  ECU_ADDRESS 0x" + std::to_string(1000 + i) +
         " /begin IF_DATA XCP /begin B 1 2 /end B R " + n + " /end IF_DATA\n" +
         (i % 97 == 0 ? "  ODD_KEYWORD 1 2\n" : "") + "/end MEASUREMENT\n";
}

// Files of one case: the main file first; the others are written beside it.
struct Case {
  const char* name;
  std::vector<std::pair<std::string, std::string>> files;
};

std::string WriteCase(const Case& c) {
  std::string main_path;
  for (const auto& [name, text] : c.files) {
    std::string p = WriteTemp(std::string(c.name) + "/" + name, text);
    if (main_path.empty()) main_path = p;
  }
  return main_path;
}

const std::string kHead = "ASAP2_VERSION 1 61\n/begin PROJECT P \"p\"\n/begin MODULE M \"m\"\n";
const std::string kTail = "/end MODULE\n/end PROJECT\n";

std::vector<Case> Cases() {
  return {
      {"includes",
       {{"main.a2l", kHead + kA2ml +
                         "/begin IF_DATA XCP /begin B 1 2 /end B R 3 /end IF_DATA\n"
                         "/include \"part.a2l\"\n" +
                         Measurement(1) +
                         // an include that ends inside a block: its IF_DATA
                         // record names the file after it was closed
                         "/begin MEASUREMENT half \"\" UBYTE CM 0 0 0 1\n"
                         "/include \"half.a2l\"\n/end MEASUREMENT\n" +
                         kTail},
        {"part.a2l", Measurement(2) + "/include \"nested.a2l\"\n" + Measurement(3)},
        {"nested.a2l", Measurement(4)},
        {"half.a2l", "/begin IF_DATA XCP R 9 /end IF_DATA\n"}}},
      {"two_a2ml_blocks",
       {{"main.a2l", kHead + kA2ml + "/begin IF_DATA XCP /begin B 1 2 /end B /end IF_DATA\n" +
                         kA2ml + "/begin IF_DATA XCP R 5 /end IF_DATA\n" + kTail}}},
      {"missing_include",
       {{"main.a2l", kHead + Measurement(1) + "/include \"gone.a2l\"\n" + kTail}}},
      {"error_inside_include",
       {{"main.a2l", kHead + "/include \"bad.a2l\"\n" + kTail},
        {"bad.a2l", Measurement(1) + "/begin MEASUREMENT x \"\" UBYTE CM 0 0 0 oops\n"}}},
      {"cp1252",
       {{"main.a2l", kHead + "/begin UNIT u \"\\xe4\\x96\" DERIVED /end UNIT\n" + kTail}}},
      {"not_a2l", {{"main.a2l", "<html>not an A2L file</html>\n"}}},
  };
}

TEST(ParseAhead, CorpusFilesMakeTheSameCalls) {
  fs::path dir = fs::path(QV_CORPUS_DIR) / "a2l";
  if (!fs::exists(dir)) GTEST_SKIP() << "no corpus at " << dir;
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".a2l" && ext != ".aml")) continue;
    SCOPED_TRACE(entry.path().string());
    ExpectSameCalls(entry.path().string());
    ++files;
  }
  EXPECT_GT(files, 0);
}

TEST(ParseAhead, FixturesMakeTheSameCalls) {
  for (const auto& entry : fs::directory_iterator(ASAP2_FUZZ_CORPUS)) {
    SCOPED_TRACE(entry.path().string());
    ExpectSameCalls(entry.path().string());
  }
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    ExpectSameCalls(WriteCase(c));
  }
  SCOPED_TRACE("main file missing");
  EXPECT_EQ(ExpectSameCalls(WriteTemp("absent/x", "") + ".missing").result, kAsap2FileError);
}

// A callback that returns non-zero is the last one made, whichever it is (a
// line callback included), and the result says the parse was aborted (an
// error callback's result is not used: the parse ends with the error).
TEST(ParseAhead, StoppingAtEveryCallbackEndsBothWaysThere) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const std::string path = WriteCase(c);
    const int all = TraceParse(path, kAsap2ParseDirect).calls;
    for (int n = 1; n <= all; ++n) {
      SCOPED_TRACE(n);
      CallTrace direct = ExpectSameCalls(path, n);
      EXPECT_EQ(direct.calls, n);
      const std::string error = std::to_string(n) + " error ";
      const size_t last = direct.text.rfind('\n', direct.text.size() - 2) + 1;  // npos + 1 = 0
      if (direct.text.compare(last, error.size(), error) != 0) {
        EXPECT_EQ(direct.result, kAsap2Aborted);
      }
    }
  }
}

// Many batches: the worker waits for the caller, includes close in one batch
// and their records are called in a later one, and a stop while the worker
// waits ends it.
TEST(ParseAhead, LongFileMakesTheSameCallsAndStops) {
  std::string part, main = kHead + kA2ml;
  for (int i = 0; i < 3000; ++i) part += Measurement(i);
  for (int i = 3000; i < 6000; ++i) main += Measurement(i);
  main += "/include \"part.a2l\"\n/begin IF_DATA XCP R 1 /end IF_DATA\n" + kTail;
  const std::string path = WriteCase({"long", {{"main.a2l", main}, {"part.a2l", part}}});
  const CallTrace all = ExpectSameCalls(path);
  EXPECT_EQ(all.result, kAsap2Ok);
  for (int n : {1, all.calls / 3, all.calls - 5}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(ExpectSameCalls(path, n).calls, n);
  }
}

// The automatic choice: a small file is parsed on the calling thread, a file
// of a megabyte or more ahead (one thread more while the callbacks run);
// either way the callbacks come on the caller's thread.
TEST(ParseAhead, LargeFilesParseAheadSmallOnesDirectly) {
  std::string big = kHead;
  while (big.size() < kAsap2ParseAheadBytes) big += Measurement(int(big.size()));
  big += kTail;
  CallTrace small_trace = TraceParse(WriteTemp("auto/small.a2l", kHead + kTail), kAsap2ParseAuto);
  CallTrace big_trace = TraceParse(WriteTemp("auto/big.a2l", big), kAsap2ParseAuto);
  for (const CallTrace* t : {&small_trace, &big_trace}) {
    EXPECT_EQ(t->result, kAsap2Ok);
    EXPECT_FALSE(t->on_other_thread);
  }
  EXPECT_EQ(big_trace.threads, small_trace.threads + 1);
}

// When the system starts no thread, a parse asked to run ahead runs on the
// calling thread and makes the same calls.
TEST(ParseAhead, NoThreadToStartParsesOnTheCallingThread) {
  std::string main = kHead + kA2ml;
  for (int i = 0; i < 200; ++i) main += Measurement(i);
  const std::string path = WriteCase({"no_thread", {{"main.a2l", main + kTail}}});
  const CallTrace direct = TraceParse(path, kAsap2ParseDirect);
  qvtest::ThreadStartFault no_threads;
  const CallTrace ahead = TraceParse(path, kAsap2ParseAhead);
  EXPECT_GT(qvtest::ThreadStartFault::Refused(), 0);
  EXPECT_EQ(ahead.result, direct.result);
  EXPECT_EQ(ahead.calls, direct.calls);
  EXPECT_TRUE(ahead.text == direct.text) << FirstDifference(direct.text, ahead.text);
  EXPECT_EQ(ahead.threads, direct.threads);
}

// Entry points called from a callback while the worker parses on: settings
// take effect from the next parse (both ways), and a parse started from a
// callback is refused without disturbing the running one.
TEST(ParseAhead, EntryPointsCalledFromACallbackLeaveTheRunningParseAlone) {
  static int nested_result;
  const std::string text = kHead + "/begin UNIT UBYTE \"\" DERIVED /end UNIT\n" + kTail;
  for (int32_t mode : {kAsap2ParseDirect, kAsap2ParseAhead}) {
    SCOPED_TRACE(mode);
    const std::string path = WriteTemp("settings.a2l", text);
    Rec().Install();
    allow_special_syntax(0);
    set_cb_project([](const Asap2Project* r) {
      if (r == nullptr) return 0;
      allow_special_syntax(kAsap2KeywordsAsSymbol);
      set_message_language(49);
      create_blob_for_if_data("XCP");
      nested_result = asap2_parse("other.a2l", 1, nullptr);
      return 0;
    });
    asap2_set_parse_mode(mode);
    EXPECT_EQ(asap2_parse(path.c_str(), 1, nullptr), kAsap2Ok);
    EXPECT_EQ(nested_result, kAsap2BadArgument);
    EXPECT_TRUE(Rec().HasWarning(102));  // the keyword UBYTE as a name
    ASSERT_FALSE(Rec().warnings.empty());
    EXPECT_EQ(Rec().warnings.back().text.find("Schl"), std::string::npos);
    // The next parse reads the settings the callback made.
    Rec().Install();
    EXPECT_EQ(asap2_parse(path.c_str(), 1, nullptr), kAsap2Ok);
    EXPECT_FALSE(Rec().HasWarning(102));
    asap2_set_parse_mode(kAsap2ParseAuto);
    set_message_language(1);
    create_blob_for_all_if_data();
    allow_special_syntax(0);
    asap2_cleanup();
  }
}

}  // namespace
}  // namespace asap2_test
