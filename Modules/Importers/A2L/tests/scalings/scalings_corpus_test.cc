// The corpus: every COMPU_METHOD of a file that imports becomes a scaling of
// its module (with the default scaling, COMPU_METHOD + 1 per module) or is
// reported with the message that says why not, and no dropped object named
// with "_###_" remains.
#include <gmock/gmock.h>

#include "qvddapi/qvddhost.h"
#include "scalings_fixture.h"
#include "src/import_run.h"

using namespace qvddapi;
using ::testing::HasSubstr;
using ::testing::Not;

namespace scaltest {
namespace {

std::string CorpusPath(const std::string& file) {
  return std::string(QV_CORPUS_DIR) + "/a2l/" + file;
}

// Messages that tell why a COMPU_METHOD has no scaling.
std::size_t ReportedScalings() {
  std::size_t count = Messages(8427).size() + Messages(8472).size() + Messages(8473).size();
  for (const Msg& m : Messages(8430)) count += m.text1 == "COMPU_METHOD" ? 1 : 0;
  for (const Msg& m : Messages(8550)) count += m.text1.find("Scaling") == 0 ? 1 : 0;
  return count;
}

TEST_F(ScalingsTest, EveryCorpusCompuMethodBecomesAScalingOrIsReported) {
  const auto files = a2ltest::CorpusCountsWithIncludes("COMPU_METHOD");
  ASSERT_FALSE(files.empty());
  int imported_methods = 0;
  for (const auto& [path, compu_methods] : files) {
    SCOPED_TRACE(path);
    ASSERT_EQ(QvDDNew(), DD_OK);
    QvDDClearMessages();
    a2ltest::Parameters p;
    p.File8(CorpusPath(path));
    if (RunImport(p.count(), p.data()) != 1) continue;  // rolled back: checked elsewhere
    std::size_t scalings = 0;
    const std::vector<std::string> modules = a2ltest::SubsystemNames();
    for (const std::string& module : modules) scalings += ScalingNames(module.c_str()).size();
    EXPECT_EQ(scalings + ReportedScalings(),
              static_cast<std::size_t>(compu_methods) + modules.size());
    EXPECT_THAT(QvDDDumpText(), Not(HasSubstr("_###_")));
    imported_methods += compu_methods;
  }
  EXPECT_GT(imported_methods, 100);
}

}  // namespace
}  // namespace scaltest
