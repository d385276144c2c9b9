// Every stand-alone A2L file of the shared corpus runs through the import
// without a crash; a run that fails leaves the dictionary exactly as it was,
// one that succeeds adds one application.
#include <gtest/gtest.h>

#include "a2l_test_support.h"
#include "qvddapi/qvddapi.h"
#include "src/import_run.h"

using namespace qvddapi;
using namespace a2ltest;

namespace {

class CorpusImport : public DictionaryTest {};

TEST_F(CorpusImport, EveryFileImportsOrLeavesTheDictionaryUnchanged) {
  const std::vector<std::string> files = CorpusStandAloneFiles();
  ASSERT_FALSE(files.empty());
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    const std::string before = QvDDDumpText();
    const std::size_t applications = ApplicationNames().size();
    Parameters p;
    p.File8(std::string(QV_CORPUS_DIR) + "/a2l/" + file);
    const int result = RunImport(p.count(), p.data());
    if (result == 1) {
      EXPECT_EQ(ApplicationNames().size(), applications + 1);
      EXPECT_EQ(MessagesNumbered(8590).size(), 1u);
    } else {
      EXPECT_EQ(result, 0);
      EXPECT_EQ(QvDDDumpText(), before);
    }
    QvDDClearMessages();
  }
}

}  // namespace
