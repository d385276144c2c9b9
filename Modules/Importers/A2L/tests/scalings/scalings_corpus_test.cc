// The corpus: every COMPU_METHOD of a file that imports becomes a scaling of
// its module (with the default scaling, COMPU_METHOD + 1 per module) or is
// reported with the message that says why not, and no dropped object named
// with "_###_" remains.
#include <gmock/gmock.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "qvddapi/qvddhost.h"
#include "scalings_fixture.h"
#include "src/import_run.h"

using namespace qvddapi;
using ::testing::HasSubstr;
using ::testing::Not;

namespace scaltest {
namespace {

struct CorpusFile {
  std::string path;
  int compu_methods = 0;
};

std::string CorpusPath(const std::string& file) {
  return std::string(QV_CORPUS_DIR) + "/a2l/" + file;
}

// The COMPU_METHODs of `file` with those of the files it includes, from the
// manifest's counts (which are per file).
int CompuMethodsWithIncludes(const std::map<std::string, int>& counts, const std::string& file,
                             int depth = 0) {
  const auto it = counts.find(file);
  int total = it == counts.end() ? 0 : it->second;
  if (depth > 8) return total;
  std::ifstream in(CorpusPath(file));
  const std::string folder = file.substr(0, file.rfind('/') + 1);
  const std::regex include(R"re(/include\s+"?([^"\s]+)"?)re");
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (std::regex_search(line, m, include))
      total += CompuMethodsWithIncludes(counts, folder + m[1].str(), depth + 1);
  }
  return total;
}

// The stand-alone files of the manifest (those with an ASAP2 version).
std::vector<CorpusFile> StandAloneFiles() {
  std::map<std::string, int> counts;
  std::vector<std::string> stand_alone;
  std::ifstream manifest(CorpusPath("MANIFEST.tsv"));
  std::string line;
  std::getline(manifest, line);  // header
  while (std::getline(manifest, line)) {
    std::vector<std::string> fields;
    std::istringstream row(line);
    for (std::string field; std::getline(row, field, '\t');) fields.push_back(field);
    if (fields.size() < 11) continue;
    counts[fields[0]] = std::stoi(fields[10]);
    if (fields[5] != "none") stand_alone.push_back(fields[0]);
  }
  std::vector<CorpusFile> files;
  for (const std::string& file : stand_alone)
    files.push_back({file, CompuMethodsWithIncludes(counts, file)});
  return files;
}

// Messages that tell why a COMPU_METHOD has no scaling.
std::size_t ReportedScalings() {
  std::size_t count = Messages(8427).size() + Messages(8472).size() + Messages(8473).size();
  for (const Msg& m : Messages(8430)) count += m.text1 == "COMPU_METHOD" ? 1 : 0;
  for (const Msg& m : Messages(8550)) count += m.text1.find("Scaling") == 0 ? 1 : 0;
  return count;
}

TEST_F(ScalingsTest, EveryCorpusCompuMethodBecomesAScalingOrIsReported) {
  const std::vector<CorpusFile> files = StandAloneFiles();
  ASSERT_FALSE(files.empty());
  int imported_methods = 0;
  for (const CorpusFile& file : files) {
    SCOPED_TRACE(file.path);
    ASSERT_EQ(QvDDNew(), DD_OK);
    QvDDClearMessages();
    a2ltest::Parameters p;
    p.File8(CorpusPath(file.path));
    if (RunImport(p.count(), p.data()) != 1) continue;  // rolled back: checked elsewhere
    std::size_t scalings = 0;
    const std::vector<std::string> modules = a2ltest::SubsystemNames();
    for (const std::string& module : modules) scalings += ScalingNames(module.c_str()).size();
    EXPECT_EQ(scalings + ReportedScalings(),
              static_cast<std::size_t>(file.compu_methods) + modules.size());
    EXPECT_THAT(QvDDDumpText(), Not(HasSubstr("_###_")));
    imported_methods += file.compu_methods;
  }
  EXPECT_GT(imported_methods, 100);
}

}  // namespace
}  // namespace scaltest
