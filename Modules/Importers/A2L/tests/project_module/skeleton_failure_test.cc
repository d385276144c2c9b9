// Objects the data dictionary refuses while the application and the MODULE
// skeletons are made: each failure is reported, fails the import and leaves
// the dictionary as it was, also when the second MODULE fails after the first
// was complete. A header property that cannot be written only warns.
#include <gmock/gmock.h>

#include "project_module_fixture.h"
#include "qvddapi/qvddfault.h"
#include "qvddapi/qvddhost.h"

using namespace qvddapi;
using ::testing::ElementsAre;

namespace pmtest {
namespace {

const char kTwoModules[] =
    "ASAP2_VERSION 1 61\n"
    "/begin PROJECT P \"\"\n"
    "  /begin HEADER \"h\" /end HEADER\n"
    "  /begin MODULE Engine \"\" /end MODULE\n"
    "  /begin MODULE Gearbox \"\" /end MODULE\n"
    "/end PROJECT\n";

TEST_F(ProjectModuleTest, ARefusedObjectRollsTheImportBack) {
  const struct {
    const char* op;
    std::uint32_t nth;  // 0: every call
    Msg message;
  } cases[] = {
      {"AddApplication", 1, {1, 8404, "two.a2l", ""}},
      {"QVCDDBuild", 1, {1, 8550, "Build object corresponding to MODULE ", "Engine"}},
      {"QVCDDBuild", 2, {1, 8550, "Build object corresponding to MODULE ", "Gearbox"}},
      {"AddSymbolGroup", 1, {1, 8550, "Symbol group object corresponding to MODULE ", "Engine"}},
      {"AddSubsystemObject", 2, {1, 8550, "Subsystem object corresponding to MODULE ", "Gearbox"}},
      {"AddModule", 1, {1, 8550, "Module object corresponding to MODULE ", "Engine"}},
      {"AddBlockGroupRef",
       1,
       {1, 8550, "Block group reference corresponding to MODULE ", "Engine"}},
      {"GetTypedefs", 1, {1, 8403, "Typedefs", ""}},
      {"GetBaseTypes", 2, {1, 8406, "", ""}},
      {"GetVariables", 0, {1, 8403, "Variables", ""}},
  };
  const std::string path = Write("two.a2l", kTwoModules);
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.op << " call " << c.nth);
    ASSERT_EQ(QvDDNew(), DD_OK);
    QvDDClearMessages();
    const std::string before = QvDDDumpText();
    QvDDFaultInject(c.op, c.nth, DD_ERR_OUT_OF_MEMORY);
    EXPECT_EQ(Import(path), 0);
    EXPECT_GE(QvDDFaultsFired(), 1u);
    QvDDFaultClear();
    EXPECT_EQ(QvDDDumpText(), before);
    EXPECT_THAT(Messages(c.message.number), ElementsAre(c.message));
    EXPECT_EQ(Messages(8599).size(), 1u);
  }
}

TEST_F(ProjectModuleTest, AHeaderPropertyThatCannotBeWrittenOnlyWarns) {
  // Writes on the application: ProjectName, ProjectDescription, then the header's.
  QvDDFaultInject("WriteString2DDK", 3, DD_ERR_OUT_OF_MEMORY);
  EXPECT_EQ(Import(Write("two.a2l", kTwoModules)), 1);
  EXPECT_THAT(Messages(8416), ElementsAre(Msg{3, 8416, "HEADER", ""}));
  EXPECT_EQ(Text(Child(kDDRootHandle, "two.a2l"), "HeaderDescription"), "<absent>");
}

}  // namespace
}  // namespace pmtest
