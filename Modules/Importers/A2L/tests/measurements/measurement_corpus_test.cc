// Every MEASUREMENT of the shared corpus becomes a variable with its value
// block, type, class and scaling, or is reported with the reason it was
// left out; no object of a failed measurement stays behind.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "measurement_fixture.h"
#include "qvddapi/qvddhost.h"
#include "src/import_run.h"

using namespace qvddapi;
using namespace meastest;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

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
  // One measurement may give several reasons, one after the other; two
  // MODULEs may each refuse a measurement of the same name.
  int count = 0;
  std::string subject;
  bool counted = false;
  for (const Msg& m : MessagesNumbered(8421)) {
    const std::string about = m.text1.substr(0, m.text1.find("': keyword"));
    if (about != subject) {
      subject = about;
      counted = false;
    }
    if (!counted && m.text2 == "No variable created." && about.rfind("MEASUREMENT '", 0) == 0) {
      ++count;
      counted = true;
    }
  }
  for (const Msg& m : MessagesNumbered(8430)) count += m.text1 == "MEASUREMENT";
  for (const Msg& m : MessagesNumbered(8550))
    count += m.text1.find("MEASUREMENT ") != std::string::npos;
  count += static_cast<int>(MessagesNumbered(8467).size() + MessagesNumbered(8468).size());
  return count;
}

class MeasurementCorpus : public MeasurementTest {};

TEST_F(MeasurementCorpus, EveryMeasurementIsMadeOrReported) {
  const auto files = a2ltest::CorpusCountsWithIncludes("MEASUREMENT");
  ASSERT_FALSE(files.empty());
  for (const auto& [file, measurements] : files) {
    if (measurements == 0) continue;
    SCOPED_TRACE(file);
    ASSERT_EQ(QvDDNew(), DD_OK);
    QvDDClearMessages();
    Parameters parameters;
    parameters.File8(std::string(QV_CORPUS_DIR) + "/a2l/" + file);
    if (RunImport(parameters.count(), parameters.data()) != 1) {
      ADD_FAILURE() << "import failed";
      continue;
    }
    EXPECT_EQ(CompleteMeasurements() + ReportedMeasurements(), measurements);
    EXPECT_THAT(QvDDDumpText(), Not(HasSubstr("_###_")));
  }
}

}  // namespace
