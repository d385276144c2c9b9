// Failures of the data dictionary during an import, made with its fault
// injection: every failure that spoils the import rolls it back and leaves
// the dictionary exactly as it was (an earlier import included); the others
// keep the import and report the setting that is missing.
#include "dbc_test_support.h"

namespace dbctest {
namespace {

using namespace qvddapi;
using ::testing::Contains;

// One message, one signal sent to Vector__XXX, and a database and a node comment, so the
// annotation and group-info steps also run.
constexpr const char* kDbc =
    "BU_: ECU1\nBO_ 100 Engine: 8 ECU1\n SG_ Speed : 0|16@1+ (1,0) [0|100] \"\" Vector__XXX\n"
    "CM_ \"Database\";\nCM_ BU_ ECU1 \"Node\";\n";

// A fault fails the nth call of the named operation.
struct Fault {
  const char* op;
  std::uint32_t nth;
  Msg message;  // the message that names the failure
};

class RollBackTest : public DbcImportTest {
 protected:
  void SetUp() override {
    DbcImportTest::SetUp();
    // An earlier import that the roll-back must not touch.
    ASSERT_EQ(ImportText(kDbc, "earlier.dbc"), 1);
    path_ = temp_.Write("test.dbc", kDbc);
  }
  int ImportWithFault(const Fault& f) {
    QvDDClearMessages();
    // Messages are cleared first so that Messages() holds only this import's entries.
    QvDDFaultInject(f.op, f.nth, DD_ERR_OUT_OF_MEMORY);
    int result = ImportFile(path_);
    // Cleared right away, so the fault cannot reach the next case's calls.
    QvDDFaultClear();
    return result;
  }
  std::string path_;
};

TEST_F(RollBackTest, FailuresThatSpoilTheImportLeaveTheDictionaryAsItWas) {
  const Fault faults[] = {
      {"Create", 1, {2, 8328, "Application", ""}},
      {"AddSubsystemObject", 1, {2, 8325, "Subsystem", ""}},
      {"GetModelView", 1, {2, 8325, "Blockgroup Root", ""}},
      {"AddModule", 1, {2, 8325, "Module", ""}},
      {"AddTypedefObject", 3, {2, 8328, "Typedef", ""}},
      {"AddTypedefObject", 3, {2, 8325, "Standard typedefs", ""}},
      {"SetBaseType", 9, {2, 8328, "Typedef->BaseType", ""}},
      {"GetVariables", 1, {2, 8325, "VariablesGroupRoot", ""}},
      // The subsystem is removed also when its reference was never recorded.
      {"AddBlockGroupRef", 1, {2, 8325, "BlockGroupRef", ""}},
      {"SetSubsystemInfoSubsystemOptions", 1, {3, 8329, "SubsystemInfoCreator", ""}},
      {"AddVariableClassObject", 1, {1, 8328, "Calibration", ""}},
      {"AddVariableClassObject", 2, {1, 8328, "Measurement", ""}},
      {"AddBlockGroup", 1, {2, 8328, "ECU1", ""}},
      {"AddVariableGroup", 1, {2, 8328, "Variablesgroup Node", ""}},
      {"AddBlockGroup", 2, {2, 8328, "100", ""}},
      {"AddVariableObject", 1, {2, 8328, "Variable Node", ""}},
      {"AddComponents", 1, {2, 8328, "VariableComponents", ""}},
      {"AddRaster", 1, {2, 8328, "RTOS->Raster", ""}},
      {"AddScalingObject", 1, {2, 8325, "Scaling", ""}},
      {"AddComponent", 1, {0, 8325, "Variable->Components", ""}},
      {"SetRaster", 1, {0, 8329, "Raster->RasterRef", ""}},
  };
  // Taken once; every case must return the dictionary to it, so a case that left objects behind
  // would also fail the cases after it.
  const std::string before = QvDDDumpText();
  for (const Fault& f : faults) {
    SCOPED_TRACE(std::string(f.op) + " #" + std::to_string(f.nth));
    EXPECT_EQ(ImportWithFault(f), 0);
    EXPECT_THAT(Messages(), Contains(f.message));
    // Each rolled-back import names the file path with 8330 and ends the stack with 8338.
    EXPECT_THAT(Messages(), Contains(Msg{3, 8330, path_, ""}));
    EXPECT_EQ(MessageNumbers().back(), 8338);
    EXPECT_EQ(QvDDDumpText(), before);
  }
}

TEST_F(RollBackTest, FailedSettingsAreReportedAndTheImportIsKept) {
  const Fault faults[] = {
      {"SetConst", 1, {3, 8329, "VariableClass->Calibration->Const", ""}},
      {"SetInfo", 2, {3, 8329, "VariableClass->Measurement->Info", ""}},
      {"SetType", 1, {3, 8329, "Variable", ""}},
      {"SetRate", 1, {3, 8329, "Raster", ""}},
      {"SetMin", 1, {0, 8329, "Variable->Min", ""}},
      {"SetType", 2, {0, 8329, "Variable->Type", ""}},
      {"SetWidthToEmpty", 1, {0, 8329, "Variable->Width", ""}},
      {"AddBlockObject", 1, {0, 8328, "ModelView->Block", ""}},
      {"AddBlockVariable", 1, {0, 8328, "ModelView->Block->BlockVariable", ""}},
      {"SetVariableRef", 1, {0, 8329, "ModelView->BlockVariable->VariableRef", ""}},
      {"CreateApplicationInfoAnnotation", 1, {3, 8328, "ApplicationInfoAnnotation", ""}},
      {"CreateGroupInfo", 1, {3, 8328, "VariableGroupNode->GroupInfo", ""}},
      {"SetGroupInfoDescription", 1, {3, 8329, "VariableGroupNode->GroupInfoDescription", ""}},
  };
  for (const Fault& f : faults) {
    SCOPED_TRACE(std::string(f.op) + " #" + std::to_string(f.nth));
    // Each case runs in a new dictionary, since a kept import would rename the next one.
    ASSERT_EQ(QvDDNew(), DD_OK);
    EXPECT_EQ(ImportWithFault(f), 1);
    EXPECT_THAT(Messages(), Contains(f.message));
    // The stack ends with 8337, and the signal exists although a setting or block failed.
    EXPECT_EQ(MessageNumbers().back(), 8337);
    EXPECT_TRUE(SignalVar("ECU1", 100, "Speed").IsValid());
  }
}

}  // namespace
}  // namespace dbctest
