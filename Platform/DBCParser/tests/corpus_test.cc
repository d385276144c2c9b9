// Every real DBC file of the shared corpus parses with the result it
// deserves, and the message and signal callbacks match the BO_ and SG_ lines
// of the file (MANIFEST.tsv counts them; the open-source parsers of
// PEER_COUNTS.tsv agree wherever they read the file at all).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "callback_dump.h"
#include "dbc/dbcparse.h"

namespace {

// Expected outcome of one corpus file: `result` must equal the DBCParse return, and
// `pseudoMessages` must equal the number of message callbacks whose kind is kDBCMessageNoImport.
// `reason` only documents a nonzero result and is never checked.
struct Expectation {
  std::int32_t result;
  int pseudoMessages;  // messages reported as kind 2
  const char* reason;  // why the result is not 0
};

// Keyed by file name. The first test requires every .dbc or .DBC corpus file to have an entry and
// the number of entries to equal the number of files, so adding or removing a corpus file means
// editing this table.
const std::map<std::string, Expectation> kExpected = {
    {"candied__DBC_SigMulVal.dbc", {2, 0, "multiplexors overlap plain signals"}},
    {"candied__Large.dbc", {0, 0, ""}},
    {"candied__attributes.dbc", {0, 0, ""}},
    {"canmatrix__from_sym_test.dbc",
     {2, 0, "attribute type STR; two messages share identifier 2365573879"}},
    {"canmatrix__j1939.dbc",
     {2, 0, "signals beyond their DLC, duplicate signal names, ranges beyond a double"}},
    {"canmatrix__test.dbc", {0, 0, "Windows-1252 text (note only)"}},
    {"canmatrix__test_frame_decoding.dbc", {0, 0, ""}},
    {"cantools__BU_BO_REL_.dbc", {0, 0, ""}},
    {"cantools__abs.dbc", {0, 0, "Windows-1252 text (note only)"}},
    {"cantools__attributes.dbc", {0, 0, ""}},
    {"cantools__bad_message_length.dbc", {2, 0, "signal beyond the 1-byte DLC"}},
    {"cantools__bus_comment_bare.dbc", {0, 0, ""}},
    {"cantools__comments_hex_and_motorola_converted_from_sym.dbc",
     {2, 0, "transmitters missing from BU_"}},
    {"cantools__emc32.dbc", {0, 0, ""}},
    {"cantools__empty_choice.dbc", {0, 0, ""}},
    {"cantools__empty_ns.dbc", {0, 0, ""}},
    {"cantools__fd_test.dbc", {0, 0, ""}},
    {"cantools__floating_point.dbc", {0, 0, ""}},
    {"cantools__issue_163_newline.dbc", {0, 0, ""}},
    {"cantools__issue_168.DBC", {0, 0, ""}},
    {"cantools__issue_63.dbc", {2, 0, "overlapping signals"}},
    {"cantools__issue_636_negative_scaling.dbc", {0, 0, ""}},
    {"cantools__issue_784.dbc", {0, 0, ""}},
    {"cantools__j1939.dbc", {0, 0, ""}},
    {"cantools__message-dlc-zero.dbc", {0, 0, ""}},
    {"cantools__msxii_system_can.dbc", {0, 0, ""}},
    {"cantools__multiple_senders.dbc", {0, 0, ""}},
    {"cantools__no_signals.dbc", {0, 0, ""}},
    {"cantools__sig_groups.dbc", {0, 0, ""}},
    {"cantools__signed.dbc", {0, 0, ""}},
    {"cantools__variable_dlc.dbc", {0, 0, ""}},
    {"cantools__vehicle.dbc", {0, 0, "Windows-1252 text (note only)"}},
    {"dbcppp__Test.dbc", {2, 0, "overlapping signals; transmitter missing from BU_"}},
    {"dbcppp__TestFD.dbc", {0, 0, ""}},
    {"dbcppp__Test_single_comments.dbc",
     {2, 0, "overlapping signals; transmitter missing from BU_"}},
    {"dbcppp__issue_90.dbc", {0, 0, ""}},
    {"opendbc__ESR.dbc", {0, 0, ""}},
    {"opendbc__FORD_CADS_64.dbc", {2, 1, "signals beyond the DLC"}},
    {"opendbc__can_tests_test.dbc", {2, 0, "VAL_ for a missing message; node missing from BU_"}},
    {"opendbc__fca_giorgio.dbc",
     {2, 0, "identifier above 0x7FF without extended flag; nodes missing from BU_"}},
    {"opendbc__ford_cgea1_2_ptcan_2011.dbc", {0, 0, ""}},
    {"opendbc__gm_global_a_object.dbc", {2, 1, "transmitter missing from BU_"}},
    {"opendbc__gwm_haval_h6_phev_2024.dbc", {2, 0, "overlapping signals"}},
    {"opendbc__honda_civic_touring_2016_can_imports.dbc", {0, 0, ""}},
    {"opendbc__honda_common_fragment.dbc",
     {2, 0, "CM_ SG_ without a signal name; nodes missing from BU_ (a fragment)"}},
    {"opendbc__hyundai_2015_ccan.dbc", {0, 0, ""}},
    {"opendbc__psa_aee2010_r3.dbc", {2, 1, "nodes missing from BU_; overlapping signals"}},
    {"opendbc__rivian_primary_actuator.dbc", {2, 0, "CM_ and VAL_ for a missing signal"}},
    {"opendbc__tesla_can.dbc", {2, 0, "VAL_ for a missing signal"}},
    {"opendbc__tesla_model3_party.dbc", {0, 0, ""}},
    {"opendbc__vw_meb_common.dbc",
     {2, 0, "a fragment: VAL_ for messages it lacks; identifiers above 0x7FF without flag"}},
    {"opendbc__vw_mlb.dbc", {2, 0, "transmitters missing from BU_"}},
    {"opendbc__vw_mqb.dbc", {2, 0, "CM_ for missing signals; overlapping signals"}},
};

struct Counts {
  int messages = 0;
  int signals = 0;
};

// BO_ and SG_ line counts per file, from the corpus manifest.
std::map<std::string, Counts> ReadManifest(const std::filesystem::path& dir) {
  // Columns six and seven of each tab-separated row hold the BO_ and SG_ counts; the first five
  // are read only to move past them. A missing manifest yields an empty map, which fails the check
  // for each file below, and a non-numeric count makes std::stoi throw.
  std::map<std::string, Counts> counts;
  std::ifstream in(dir / "MANIFEST.tsv");
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    std::stringstream fields(line);
    std::string name, repo, path, commit, size, bo, sg;
    std::getline(fields, name, '\t');
    std::getline(fields, repo, '\t');
    std::getline(fields, path, '\t');
    std::getline(fields, commit, '\t');
    std::getline(fields, size, '\t');
    std::getline(fields, bo, '\t');
    std::getline(fields, sg, '\t');
    // If a name appears on more than one row, the last row wins.
    counts[name] = {std::stoi(bo), std::stoi(sg)};
  }
  return counts;
}

// Kept global because the callback signature carries only the record.
int g_pseudo = 0;
bool CountPseudo(const DBCMessageRecord* r) {
  if (r->kind == kDBCMessageNoImport) ++g_pseudo;
  // Always returns true, so counting never stops the parse.
  return true;
}

TEST(CorpusTest, EveryFileParsesWithTheExpectedResultAndCounts) {
  std::filesystem::path dir = std::filesystem::path(QV_CORPUS_DIR) / "dbc";
  ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
  std::map<std::string, Counts> manifest = ReadManifest(dir);
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::string ext = entry.path().extension().string();
    if (ext != ".dbc" && ext != ".DBC") continue;
    std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    ++files;
    auto expected = kExpected.find(name);
    // The ASSERT ends this test at the first unlisted file, before that file is parsed.
    ASSERT_NE(expected, kExpected.end()) << "new corpus file: add it to the table with its result";
    dbctest::ParseOutcome out = dbctest::ParseFile(entry.path().string());
    // On a mismatch the diagnostics are printed to show what produced the result.
    EXPECT_EQ(out.result, expected->second.result) << out.diagnostics;
    ASSERT_TRUE(manifest.count(name));
    EXPECT_EQ(out.messages, manifest[name].messages);
    EXPECT_EQ(out.signals, manifest[name].signals);

    // A second parse with only the message callback installed must return the same result, so the
    // result must not depend on which callbacks are present.
    DBCCallbacks cb{};
    cb.message = CountPseudo;
    SetCallbacks(cb);
    g_pseudo = 0;
    EXPECT_EQ(DBCParse(entry.path().c_str(), nullptr), expected->second.result);
    EXPECT_EQ(g_pseudo, expected->second.pseudoMessages);
  }
  // Together with the lookup above, equal counts mean every table entry matched a file.
  EXPECT_EQ(files, static_cast<int>(kExpected.size()));
}

// A second, independent reading of the BO_ and SG_ lines (line by line with
// sscanf), compared field by field with the message and signal callbacks.
struct LineSignal {
  // Holds the first token before the colon, so a multiplex marker such as m1 or M is not part of
  // the name.
  std::string name;
  int start = 0, size = 0, order = 0;
  char sign = 0;
  double factor = 0, offset = 0, minimum = 0, maximum = 0;
};

// Filled by the callbacks below in call order and cleared before each file's parse.
std::vector<LineSignal> g_signals;
std::vector<std::uint32_t> g_messageIds;

bool KeepMessage(const DBCMessageRecord* r) {
  g_messageIds.push_back(r->identifier);
  return true;
}
bool KeepSignal(const DBCSignalRecord* r) {
  LineSignal s;
  s.name = r->name;
  s.start = r->startBit;
  s.size = r->bitCount;
  s.order = r->byteOrder;
  // Any value type other than 1 maps to '-', unlike the dump's '?', so only the file's + and - can
  // match.
  s.sign = r->valueType == 1 ? '+' : '-';
  s.factor = r->factor;
  s.offset = r->offset;
  s.minimum = r->minimum;
  s.maximum = r->maximum;
  g_signals.push_back(s);
  return true;
}

// Reads one " SG_ name [mux] : start|size@order sign (factor,offset) [min|max]" line.
bool ReadSignalLine(const std::string& line, LineSignal& s) {
  // If SG_ is absent, `at` is npos and the search for ':' from npos also gives npos, so the check
  // below covers both cases.
  std::size_t at = line.find("SG_ ");
  std::size_t colon = line.find(':', at);
  if (at == std::string::npos || colon == std::string::npos) return false;
  std::stringstream head(line.substr(at + 4, colon - at - 4));
  head >> s.name;
  // The leading space skips blanks after the colon, and %c takes the sign right after the
  // byte-order digit; for " 0|16@0- (0.5,-1) [-10|10]" the eight fields are 0, 16, 0, '-', 0.5,
  // -1, -10 and 10.
  return std::sscanf(line.c_str() + colon + 1, " %d|%d@%d%c (%lf,%lf) [%lf|%lf]", &s.start, &s.size,
                     &s.order, &s.sign, &s.factor, &s.offset, &s.minimum, &s.maximum) == 8;
}

// A non-finite expected value, such as the infinity sscanf gives for 1.0e999, accepts any reported
// value; finite values must compare equal.
bool SameNumber(double a, double b) { return !std::isfinite(a) || a == b; }

TEST(CorpusTest, SignalFieldsMatchAnIndependentReadingOfTheLines) {
  std::filesystem::path dir = std::filesystem::path(QV_CORPUS_DIR) / "dbc";
  int compared = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::string ext = entry.path().extension().string();
    if (ext != ".dbc" && ext != ".DBC") continue;
    SCOPED_TRACE(entry.path().filename().string());
    std::vector<LineSignal> expected;
    std::vector<std::uint32_t> expectedIds;
    std::ifstream in(entry.path(), std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
      std::size_t first = line.find_first_not_of(" \t");
      // Blank lines are skipped, and other lines count only by their first non-blank word, so
      // BO_TX_BU_ and SG_MUL_VAL_ lines are not counted.
      if (first == std::string::npos) continue;
      if (line.compare(first, 4, "BO_ ") == 0) {
        // The mask clears bit 31, so the callbacks must report identifiers without that bit;
        // std::stoul reads only the leading digits.
        expectedIds.push_back(static_cast<std::uint32_t>(std::stoul(line.substr(first + 4))) &
                              0x7FFFFFFFu);
      } else if (line.compare(first, 4, "SG_ ") == 0) {
        LineSignal s;
        // Every SG_ line of the corpus must be readable by this second reading.
        ASSERT_TRUE(ReadSignalLine(line, s)) << line;
        expected.push_back(s);
      }
    }
    DBCCallbacks cb{};
    cb.message = KeepMessage;
    cb.signal = KeepSignal;
    SetCallbacks(cb);
    g_signals.clear();
    g_messageIds.clear();
    (void)DBCParse(entry.path().c_str(), nullptr);
    EXPECT_EQ(g_messageIds, expectedIds);
    // The ASSERT keeps the indexing below in range.
    ASSERT_EQ(g_signals.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const LineSignal& e = expected[i];
      const LineSignal& got = g_signals[i];
      SCOPED_TRACE(e.name);
      EXPECT_EQ(got.name, e.name);
      EXPECT_EQ(got.start, e.start);
      EXPECT_EQ(got.size, e.size);
      EXPECT_EQ(got.order, e.order);
      EXPECT_EQ(got.sign, e.sign);
      EXPECT_TRUE(SameNumber(e.factor, got.factor)) << e.factor << " " << got.factor;
      EXPECT_TRUE(SameNumber(e.offset, got.offset)) << e.offset << " " << got.offset;
      EXPECT_TRUE(SameNumber(e.minimum, got.minimum)) << e.minimum << " " << got.minimum;
      EXPECT_TRUE(SameNumber(e.maximum, got.maximum)) << e.maximum << " " << got.maximum;
      ++compared;
    }
  }
  // Fails when the corpus yields few or no signals to compare.
  EXPECT_GT(compared, 10000);
}

}  // namespace
