// Every A2L file of the shared corpus parses, and the keyword callbacks match
// the block counts of the corpus manifest.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "recorder.h"

namespace asap2_test {
namespace {

namespace fs = std::filesystem;

// The position of each keyword here is the position of its count column in the manifest.
// ReadManifest pairs kCountedKeywords[i] with column 7 + i, so reordering this list pairs counts
// with the wrong keywords.
const char* const kCountedKeywords[] = {"MEASUREMENT",  "CHARACTERISTIC", "AXIS_PTS",
                                        "COMPU_METHOD", "RECORD_LAYOUT",  "FUNCTION",
                                        "GROUP"};

// One manifest row: a path relative to the corpus a2l directory, and the number of blocks expected
// for each counted keyword.
struct ManifestRow {
  std::string file;
  std::map<std::string, int> counts;
};

// MANIFEST.tsv: local_file, ..., then the seven counts in the order above.
std::vector<ManifestRow> ReadManifest(const fs::path& dir) {
  std::ifstream in(dir / "MANIFEST.tsv");
  std::vector<ManifestRow> rows;
  std::string line;
  // The first line is dropped as the header. A missing or empty manifest yields no rows, which the
  // test then rejects.
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    std::vector<std::string> cols;
    std::stringstream ss(line);
    std::string col;
    while (std::getline(ss, col, '\t')) cols.push_back(col);
    // Columns 7 to 13 hold the counts, so a row needs at least 14 columns; shorter rows are
    // skipped silently. A non-numeric count makes std::stoi throw instead.
    if (cols.size() < 14) continue;
    ManifestRow row;
    row.file = cols[0];
    for (int i = 0; i < 7; ++i) row.counts[kCountedKeywords[i]] = std::stoi(cols[7 + i]);
    rows.push_back(row);
  }
  return rows;
}

// Files whose deviations from the standard are reported: the warning each
// must give, and why. All of them still parse with result 0.
struct Deserved {
  const char* file;
  int32_t warning;
  const char* reason;
};
// A file may be listed more than once, one entry per warning it must give, and each entry is
// checked on its own.
const Deserved kDeserved[] = {
    {"christoph2__pyA2L/examples/engine_ecu.a2l", 124,
     "COLUMN_DIR written as index order of AXIS_PTS_X"},
    {"christoph2__pyA2L/examples/supp1_if.aml", 118, "bare A2ML fragment outside PROJECT/MODULE"},
    {"christoph2__pyA2L/examples/If_ccp4.a2l", 111, "IF_DATA fragment without A2ML"},
    {"Luncher91__A2LParser/src/test/resources/includeTest.a2l", 112,
     "junk text inside /begin A2ML"},
    {"Luncher91__A2LParser/src/test/resources/freeTest.a2l", 112, "junk text inside /begin A2ML"},
    {"kallemooo__Asap2/testFile.a2l", 114, "en dash used as minus sign in MEMORY_SEGMENT"},
    {"kallemooo__Asap2/testFile.a2l", 112, "A2ML taggedunion not closed"},
    {"jasontaotao__a2l-editor/samples/BmsModel.a2l", 110,
     "GBK bytes: not UTF-8, read as Windows-1252"},
    {"christoph2__pyxcp/pyxcp/aml/ifdata_USB.a2l", 110, "cp1252 quote in a comment"},
    {"christoph2__pyxcp/pyxcp/aml/ifdata_CAN.a2l", 100,
     "fragment starting with 'begin' without slash"},
    {"EmreBoztepe__integration/example.a2l", 102, "RECORD_LAYOUTs named UBYTE, ULONG, ..."},
    {"EmreBoztepe__integration/example.a2l", 103, "bare number 0 inside SUB_GROUP"},
    {"Vis6__elfreader-A2L-related/out/file.a2l", 119, "data type NO_TYPE"},
    {"Vis6__elfreader-A2L-related/out/file.a2l", 121, "names with '$' and ':'"},
};

TEST(Corpus, EveryFileParsesAndCountsMatchTheManifest) {
  fs::path dir = fs::path(QV_CORPUS_DIR) / "a2l";
  if (!fs::exists(dir / "MANIFEST.tsv")) GTEST_SKIP() << "no corpus at " << dir;
  std::vector<ManifestRow> rows = ReadManifest(dir);
  ASSERT_FALSE(rows.empty());
  std::map<std::string, const ManifestRow*> by_path;
  // The map is keyed by weakly_canonical path, so an include path the parser reports with another
  // spelling still finds its row. It holds pointers into rows, which stays unchanged for the rest
  // of the test.
  for (const auto& row : rows) by_path[fs::weakly_canonical(dir / row.file).string()] = &row;

  for (const auto& row : rows) {
    SCOPED_TRACE(row.file);
    // The recorder and both settings are set up again for every file, so state from one file does
    // not carry into the next.
    Rec().Install();
    allow_special_syntax(0);
    create_blob_for_all_if_data();
    std::string path = (dir / row.file).string();
    // ASSERT stops the whole test at the first file that fails to parse, so the files after it are
    // not checked.
    ASSERT_EQ(asap2_parse(path.c_str(), 1, nullptr), 0);
    EXPECT_TRUE(Rec().errors.empty());
    // A file's blocks include those of the files it includes.
    std::map<std::string, int> expected;
    // Expected counts are summed over every file the parse reported. A main file with 3
    // MEASUREMENTs that includes one with 2 expects 5. A reported file that is not in the manifest
    // fails the test.
    for (const auto& f : Rec().files) {
      auto it = by_path.find(fs::weakly_canonical(f).string());
      ASSERT_NE(it, by_path.end()) << f;
      for (const auto& [kw, n] : it->second->counts) expected[kw] += n;
    }
    // Rec().counts[kw] reads 0 for a keyword that never came, so a keyword absent from a file
    // compares as zero.
    for (const char* kw : kCountedKeywords) EXPECT_EQ(Rec().counts[kw], expected[kw]) << kw;
    for (const Deserved& d : kDeserved) {
      if (row.file != d.file) continue;
      EXPECT_TRUE(Rec().HasWarning(d.warning)) << d.warning << ": " << d.reason;
    }
    // Cleanup runs after each file, before the next one is installed and parsed.
    asap2_cleanup();
  }
}

}  // namespace
}  // namespace asap2_test
