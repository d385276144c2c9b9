// The corpus: every CHARACTERISTIC of a file that imports becomes a variable
// with its value block (a CURVE or MAP also its symbol) and a placeholder
// type, or is reported with the message that says why not; no dropped object
// named with "_###_" remains.
#include <gmock/gmock.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "characteristics_fixture.h"
#include "qvddapi/qvddhost.h"
#include "src/import_run.h"

using namespace qvddapi;
using ::testing::HasSubstr;
using ::testing::Not;

namespace chartest {
namespace {

std::string CorpusPath(const std::string& file) {
  return std::string(QV_CORPUS_DIR) + "/a2l/" + file;
}

// The CHARACTERISTICs of `file` with those of the files it includes, from
// the manifest's counts (which are per file).
int WithIncludes(const std::map<std::string, int>& counts, const std::string& file, int depth = 0) {
  const auto it = counts.find(file);
  int total = it == counts.end() ? 0 : it->second;
  if (depth > 8) return total;
  std::ifstream in(CorpusPath(file));
  const std::string folder = file.substr(0, file.rfind('/') + 1);
  const std::regex include(R"re(/include\s+"?([^"\s]+)"?)re");
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (std::regex_search(line, m, include))
      total += WithIncludes(counts, folder + m[1].str(), depth + 1);
  }
  return total;
}

std::vector<std::pair<std::string, int>> StandAloneFiles() {
  std::map<std::string, int> counts;
  std::vector<std::string> stand_alone;
  std::ifstream manifest(CorpusPath("MANIFEST.tsv"));
  std::string line;
  std::getline(manifest, line);  // header
  while (std::getline(manifest, line)) {
    std::vector<std::string> fields;
    std::istringstream row(line);
    for (std::string field; std::getline(row, field, '\t');) fields.push_back(field);
    if (fields.size() < 9) continue;
    counts[fields[0]] = std::stoi(fields[8]);
    if (fields[5] != "none") stand_alone.push_back(fields[0]);
  }
  std::vector<std::pair<std::string, int>> files;
  for (const std::string& file : stand_alone) files.emplace_back(file, WithIncludes(counts, file));
  return files;
}

// The name of the characteristic that message `m` reports as not made; ""
// for any other message.
std::string RefusedName(const Msg& m) {
  static const std::regex keyword(R"re(^CHARACTERISTIC '(.*)': keyword)re");
  std::smatch match;
  switch (m.number) {
    case 8421:
      return m.text2 == "No variable created." && std::regex_search(m.text1, match, keyword)
                 ? match[1].str()
                 : "";
    case 8424:
    case 8425:
    case 8426:
    case 8431:
    case 8456:
      return m.text1;
    case 8430:
      return m.text1 == "CHARACTERISTIC" ? m.text2 : "";
    case 8550:
    case 8554:
      return m.text1.find("CHARACTERISTIC") != std::string::npos ||
                     m.text1.find("Symbol object") == 0
                 ? m.text2
                 : "";
    default:
      return "";
  }
}

// The characteristics reported as not made: the messages of one
// characteristic follow each other, so each run of one name counts once.
int ReportedCount() {
  int count = 0;
  std::string last;
  for (const Msg& m : a2ltest::Messages()) {
    if (m.number == 8421 && m.text2 == "The keyword is ignored.") continue;
    const std::string name = RefusedName(m);
    if (!name.empty() && name != last) ++count;
    last = name;
  }
  return count;
}

TEST_F(CharacteristicsTest, EveryCorpusCharacteristicIsMadeOrReported) {
  int imported = 0;
  for (const auto& [file, expected] : StandAloneFiles()) {
    SCOPED_TRACE(file);
    ASSERT_EQ(QvDDNew(), DD_OK);
    QvDDClearMessages();
    a2ltest::Parameters p;
    p.File8(CorpusPath(file));
    if (RunImport(p.count(), p.data()) != 1) continue;  // rolled back: checked elsewhere
    int made = 0;
    const auto variables = ByName(DDKind::Variable);
    const auto symbols = ByName(DDKind::Symbol);
    for (const auto& [name, block] : ByName(DDKind::Block)) {
      const std::int32_t type = Int32(block, "BlockType");
      if (type < 203 || type > 207) continue;
      ++made;
      const bool structure = type == 206 || type == 207;
      ASSERT_EQ(variables.count(name), 1u) << name;
      EXPECT_EQ(RefName(variables.at(name), "Type"), structure ? "STRUCT_DUMMY" : "Float64_Dummy")
          << name;
      if (structure) {
        EXPECT_EQ(symbols.count(name), 1u) << name;
      }
    }
    EXPECT_EQ(made + ReportedCount(), expected);
    EXPECT_THAT(QvDDDumpText(), Not(HasSubstr("_###_")));
    imported += expected;
  }
  EXPECT_GT(imported, 20);
}

}  // namespace
}  // namespace chartest
