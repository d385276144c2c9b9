// Every MEASUREMENT of the shared corpus becomes a variable with its value
// block, type, class and scaling, or is reported with the reason it was
// left out; no object of a failed measurement stays behind.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "measurement_fixture.h"
#include "qvddapi/qvddhost.h"
#include "src/import_run.h"

using namespace qvddapi;
using namespace meastest;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

struct CorpusFile {
  std::string file;
  int measurements;
};

// The stand-alone corpus files (those with an ASAP2 version) that hold
// MEASUREMENTs, with the count the manifest gives.
std::vector<CorpusFile> FilesWithMeasurements() {
  std::vector<CorpusFile> files;
  std::ifstream manifest(std::string(QV_CORPUS_DIR) + "/a2l/MANIFEST.tsv");
  std::string line;
  std::getline(manifest, line);  // header
  while (std::getline(manifest, line)) {
    std::vector<std::string> fields;
    std::istringstream row(line);
    for (std::string field; std::getline(row, field, '\t');) fields.push_back(field);
    if (fields.size() < 8 || fields[5] == "none" || fields[7] == "0") continue;
    files.push_back({fields[0], std::stoi(fields[7])});
  }
  return files;
}

// Counts the measurements made: value blocks of type 200 in every model
// view whose variable has a type, a class and a scaling.
int CompleteMeasurements() {
  int count = 0;
  const QVCDDObject subsystems = QVCDDObject(kDDRootHandle).GetChildByPath("Subsystems", 1);
  for (std::uint32_t s = 0; s < subsystems.GetNumOfChildren(); ++s) {
    const QVCDDObject view = QVCDDSubsystem(subsystems.GetChildbyIdx(s).GetHandle()).GetModelView();
    for (std::uint32_t b = 0; b < view.GetNumOfChildren(); ++b) {
      const DDHandle block = view.GetChildbyIdx(b).GetHandle();
      if (I32(block, "BlockType") != 200) continue;
      DDHandle variable = kDDNoHandle;
      (void)QVCDDObject(block)
          .GetChildByPath("Value", 1)
          .ReadDDHandleFromDDK("VariableRef", &variable);
      EXPECT_TRUE(RefName(variable, "Type").has_value());
      EXPECT_TRUE(RefName(variable, "Class").has_value());
      EXPECT_TRUE(RefName(variable, "Scaling").has_value());
      ++count;
    }
  }
  return count;
}

// Counts the measurements left out, each with its message.
int ReportedMeasurements() {
  std::set<std::string> refused;  // one measurement may give several reasons
  for (const Msg& m : MessagesNumbered(8421))
    if (m.text2 == "No variable created." && m.text1.rfind("MEASUREMENT '", 0) == 0)
      refused.insert(m.text1.substr(0, m.text1.find("': keyword")));
  int count = static_cast<int>(refused.size());
  for (const Msg& m : MessagesNumbered(8430)) count += m.text1 == "MEASUREMENT";
  for (const Msg& m : MessagesNumbered(8550))
    count += m.text1.find("MEASUREMENT ") != std::string::npos;
  count += static_cast<int>(MessagesNumbered(8467).size() + MessagesNumbered(8468).size());
  return count;
}

class MeasurementCorpus : public MeasurementTest {};

TEST_F(MeasurementCorpus, EveryMeasurementIsMadeOrReported) {
  const std::vector<CorpusFile> files = FilesWithMeasurements();
  ASSERT_FALSE(files.empty());
  for (const CorpusFile& f : files) {
    SCOPED_TRACE(f.file);
    ASSERT_EQ(QvDDNew(), DD_OK);
    QvDDClearMessages();
    Parameters parameters;
    parameters.File8(std::string(QV_CORPUS_DIR) + "/a2l/" + f.file);
    if (RunImport(parameters.count(), parameters.data()) != 1) {
      ADD_FAILURE() << "import failed";
      continue;
    }
    EXPECT_EQ(CompleteMeasurements() + ReportedMeasurements(), f.measurements);
    EXPECT_THAT(QvDDDumpText(), Not(HasSubstr("_###_")));
  }
}

}  // namespace
