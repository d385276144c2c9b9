// The variable classes CAL, CALMESS, DISP and DISPWRITE of every subsystem:
// their settings, their handles handed to the variable handlers, and what a
// refused class or setting leaves behind.
#include <gmock/gmock.h>

#include "Handlers/module_objects.h"
#include "module_settings_fixture.h"
#include "qvddapi/qvddfault.h"
#include "src/handler_instances.h"

using namespace qvddapi;
using ::testing::ElementsAre;

namespace mstest {
namespace {

// The order matches the indexes of the array that Measurements().VariableClasses() returns, and
// the loops below rely on it.
const char* const kClassNames[] = {"CAL", "CALMESS", "DISP", "DISPWRITE"};

TEST_F(ModuleSettingsTest, EachSubsystemGetsTheFourClassesWithTheirSettings) {
  // An empty module body is enough: the four classes are made for the subsystem without any
  // MOD_PAR or MOD_COMMON.
  ASSERT_EQ(ImportModule(""), 1);
  const DDHandle group = Child(Subsystem(), "VariableClasses");
  EXPECT_THAT(ChildNames(group), ElementsAre("CAL", "CALMESS", "DISP", "DISPWRITE"));
  const struct {
    const char* description;
    // By the rows below, Const is 1 for the two Characteristic classes and Info is 2 for the two
    // writable ones.
    std::int32_t constness, info;
  } expected[] = {
      {"Calibratable variable (READ/WRITE ASAP2 Characteristic)", 1, 2},
      {"NON Calibratable variables (READ ONLY ASAP2 Characteristic)", 1, 1},
      {"NON Calibratable variables (READ ONLY ASAP2 Measurement)", 0, 1},
      {"Calibratable variables (READ/WRITE ASAP2 Measurement)", 0, 2},
  };
  // The handles handed to the measurement handler must be the very objects in the group, slot by
  // slot.
  const DDHandle* handed = Measurements().VariableClasses();
  for (int i = 0; i < kVariableClassCount; ++i) {
    SCOPED_TRACE(kClassNames[i]);
    const DDHandle variable_class = Child(group, kClassNames[i]);
    EXPECT_EQ(handed[i], variable_class);
    EXPECT_EQ(Text(variable_class, "Description"), expected[i].description);
    EXPECT_EQ(Int32(variable_class, "Const"), expected[i].constness);
    EXPECT_EQ(Int32(variable_class, "Info"), expected[i].info);
    EXPECT_EQ(Int32(variable_class, "Scope"), 2);
    EXPECT_EQ(Int32(variable_class, "Volatile"), 1);
    EXPECT_EQ(Int32(variable_class, "Optimization"), 1);
  }
  // Checks that the named index kClassDispWrite points at DISPWRITE.
  EXPECT_EQ(handed[kClassDispWrite], Child(group, "DISPWRITE"));
}

// A refused creation gives only 8550. A refused description, scope, volatile or optimization
// leaves the class in place with 8553 and 8552, while a refused Const or Info adds 8554 and the
// class is gone.
TEST_F(ModuleSettingsTest, ARefusedClassOrSettingIsReportedAndAnUnusableClassLeavesNoHandle) {
  const char kObject[] = "Variable Class object";
  const struct {
    const char* op;
    const char* object;
    int index;
    bool kept;
    std::vector<Msg> messages;
  } cases[] = {
      {"AddVariableClassObject", "DISP", kClassDisp, false, {{3, 8550, kObject, "DISP"}}},
      {"SetDescription",
       "CAL",
       kClassCal,
       true,
       {{3, 8553, "Description", "CAL"}, {3, 8552, kObject, "CAL"}}},
      {"SetConst",
       "CALMESS",
       kClassCalMess,
       false,
       {{3, 8553, "Const", "CALMESS"},
        {3, 8552, kObject, "CALMESS"},
        {3, 8554, kObject, "CALMESS"}}},
      {"SetInfo",
       "CAL",
       kClassCal,
       false,
       {{3, 8553, "Info", "CAL"}, {3, 8552, kObject, "CAL"}, {3, 8554, kObject, "CAL"}}},
      {"SetScope",
       "DISPWRITE",
       kClassDispWrite,
       true,
       {{3, 8553, "Scope", "DISPWRITE"}, {3, 8552, kObject, "DISPWRITE"}}},
      {"SetVolatile",
       "DISP",
       kClassDisp,
       true,
       {{3, 8553, "Volatile", "DISP"}, {3, 8552, kObject, "DISP"}}},
      {"SetOptimization",
       "CAL",
       kClassCal,
       true,
       {{3, 8553, "Optimization", "CAL"}, {3, 8552, kObject, "CAL"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.op << " on " << c.object);
    ASSERT_EQ(QvDDNew(), DD_OK);
    QvDDClearMessages();
    // The fault is aimed by class name, so only that class's call is refused; the import must
    // still return 1.
    QvDDFaultInjectByName(c.op, c.object, DD_ERR_OUT_OF_MEMORY);
    EXPECT_EQ(ImportModule(""), 1);
    QvDDFaultClear();
    EXPECT_EQ(MessagesAmong({8550, 8552, 8553, 8554}), c.messages);
    const DDHandle made = Child(Subsystem(), (std::string("VariableClasses/") + c.object).c_str());
    EXPECT_EQ(made != kDDNoHandle, c.kept);
    const DDHandle* handed = Measurements().VariableClasses();
    EXPECT_EQ(handed[c.index], made);  // kDDNoHandle for a class that is not there
    // The other three slots must still hold handles, so one refused class leaves its siblings
    // untouched.
    for (int i = 0; i < kVariableClassCount; ++i) {
      if (i == c.index) continue;
      EXPECT_NE(handed[i], kDDNoHandle) << kClassNames[i];
    }
  }
}

}  // namespace
}  // namespace mstest
