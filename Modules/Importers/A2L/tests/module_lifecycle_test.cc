// What each MODULE and each Import sees of the handlers' data: module-end
// deletions work on the objects of the ending MODULE only, nothing of an
// earlier MODULE or Import is renamed or deleted again, and the roll-back
// removes the application and every subsystem of a failed import.
#include <gtest/gtest.h>

#include <cstring>

#include "Handlers/variable_description.h"
#include "a2l_test_support.h"
#include "qvddapi/qvddapi.h"
#include "qvddapi/qvddfault.h"
#include "src/handler_instances.h"
#include "src/import_run.h"
#include "src/project_module_callbacks.h"
#include "src/project_record.h"
#include "src/run_state.h"

using namespace qvddapi;
using namespace a2ltest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class ModuleLifecycle : public DictionaryTest {
 protected:
  void SetUp() override {
    DictionaryTest::SetUp();
    RunState() = A2LRunState();
    ProjectRecord().Clear();
    SetText(ProjectRecord().file_name, "demo.a2l");
  }
  void TearDown() override {
    ClearAllModuleData();
    DictionaryTest::TearDown();
  }
  static Asap2Module ModuleRecord(const char* name) {
    Asap2Module record{};
    std::strncpy(record.name, name, sizeof record.name - 1);
    return record;
  }
  // A variable in the "Variables" group of subsystem `subsystem`, marked for
  // deletion by the measurements handler, as a failed MEASUREMENT would be.
  DDHandle MarkNewVariable(const char* subsystem, const char* name) {
    const DDHandle sub = ChildHandle(ChildHandle(kDDRootHandle, "Subsystems"), subsystem);
    QVCDDVariableGroup variables(ChildHandle(ChildHandle(sub, "Module"), "Variables"));
    DDStatus st = DD_OK;
    QVCASAP2VariableDescription entry;
    entry.name = name;
    entry.variable = variables.AddVariableObject(name, &st, 0).GetHandle();
    Measurements().MarkForDeletion(entry);
    return entry.variable;
  }
};

TEST_F(ModuleLifecycle, EachModuleEndDeletesOnlyItsOwnMarkedObjects) {
  Asap2Project project{};
  ASSERT_EQ(OnProject(&project), 0);
  const Asap2Module engine = ModuleRecord("Engine");
  ASSERT_EQ(OnModule(&engine), 0);
  const DDHandle first = MarkNewVariable("Engine", "Speed");
  EXPECT_EQ(QVCDDObject(first).IsValid(), true);
  ASSERT_EQ(OnModule(nullptr), 0);
  EXPECT_FALSE(QVCDDObject(first).IsValid());
  for (int i = 0; i < kHandlerCount; ++i) EXPECT_THAT(AllHandlers()[i]->DeletionList(), IsEmpty());

  const Asap2Module gearbox = ModuleRecord("Gearbox");
  ASSERT_EQ(OnModule(&gearbox), 0);
  const DDHandle second = MarkNewVariable("Gearbox", "Speed");
  EXPECT_THAT(Measurements().DeletionList(), ElementsAre(second, kDDNoHandle));
  QvDDFaultInjectByName("Delete", "never-there", 1);  // counts the Delete calls
  ASSERT_EQ(OnModule(nullptr), 0);
  EXPECT_EQ(QvDDFaultCalls("Delete"), 1u);
  EXPECT_FALSE(QVCDDObject(second).IsValid());
  EXPECT_THAT(SubsystemNames(), ElementsAre("Engine", "Gearbox"));
  EXPECT_THAT(RunState().roll_back_list, ::testing::SizeIs(3));
}

// A module whose end never ran (its import failed and could not roll back)
// leaves marks behind; the next MODULE begin drops them unread.
TEST_F(ModuleLifecycle, MarksOfAModuleThatNeverEndedAreDroppedAtTheNextModule) {
  Asap2Project project{};
  ASSERT_EQ(OnProject(&project), 0);
  const Asap2Module engine = ModuleRecord("Engine");
  ASSERT_EQ(OnModule(&engine), 0);
  const DDHandle stale = MarkNewVariable("Engine", "Speed");
  const Asap2Module gearbox = ModuleRecord("Gearbox");
  ASSERT_EQ(OnModule(&gearbox), 0);
  EXPECT_THAT(Measurements().DeletionList(), IsEmpty());
  ASSERT_EQ(OnModule(nullptr), 0);
  EXPECT_TRUE(QVCDDObject(stale).IsValid());
}

// Objects that an earlier import left marked (its module end never ran and
// its roll-back failed) survive a later import untouched.
TEST_F(ModuleLifecycle, LaterImportLeavesMarksOfAnEarlierImportAlone) {
  const std::string path = temp_.Write("first.a2l", TwoModuleA2LWithErrorInSecond());
  QvDDFaultInject("Delete", 0, DD_ERR_OUT_OF_MEMORY);  // no roll-back at all
  Parameters first;
  first.File8(path);
  ASSERT_EQ(RunImport(first.count(), first.data()), 0);
  QvDDFaultClear();
  const DDHandle left = MarkNewVariable("Gearbox", "Left");  // as the failed run left it

  const std::string second_path = temp_.Write("second.a2l", TwoModuleA2L());
  Parameters second;
  second.File8(second_path);
  ASSERT_EQ(RunImport(second.count(), second.data()), 1);
  EXPECT_TRUE(QVCDDObject(left).IsValid());
  EXPECT_NE(ChildHandle(QVCDDObject(left).GetParent().GetHandle(), "_###_Left"), kDDNoHandle);
  EXPECT_THAT(SubsystemNames(), ElementsAre("Engine", "Gearbox", "Engine(#1)", "Gearbox(#1)"));
}

TEST_F(ModuleLifecycle, TwoImportsInOneProcessKeepEachOthersObjects) {
  const std::string path = temp_.Write("demo.a2l", TwoModuleA2L());
  Parameters p;
  p.File8(path);
  ASSERT_EQ(RunImport(p.count(), p.data()), 1);
  const std::string after_first = QvDDDumpText(ChildHandle(kDDRootHandle, "demo.a2l"));
  ASSERT_EQ(RunImport(p.count(), p.data()), 1);
  EXPECT_EQ(QvDDDumpText(ChildHandle(kDDRootHandle, "demo.a2l")), after_first);
  EXPECT_THAT(ApplicationNames(), ElementsAre("demo.a2l", "demo.a2l(#1)"));
  EXPECT_THAT(SubsystemNames(), ElementsAre("Engine", "Gearbox", "Engine(#1)", "Gearbox(#1)"));

  // A failing third import removes only its own objects.
  const std::string before = QvDDDumpText();
  const std::string bad = temp_.Write("bad.a2l", TwoModuleA2LWithErrorInSecond());
  Parameters q;
  q.File8(bad);
  ASSERT_EQ(RunImport(q.count(), q.data()), 0);
  EXPECT_EQ(QvDDDumpText(), before);
}

TEST_F(ModuleLifecycle, ModeDecidesTheNameOfATakenModule) {
  const std::string path = temp_.Write("demo.a2l", TwoModuleA2L());
  Parameters p;
  p.File8(path);
  ASSERT_EQ(RunImport(p.count(), p.data()), 1);
  QvDDClearMessages();
  const std::string before = QvDDDumpText();
  Parameters refuse;
  refuse.File8(path).Mode(-1);
  EXPECT_EQ(RunImport(refuse.count(), refuse.data()), 0);
  EXPECT_THAT(MessagesNumbered(8405), ElementsAre(Msg{1, 8405, "Engine(#1)", ""}));
  EXPECT_THAT(MessagesNumbered(8599), ::testing::SizeIs(1));
  EXPECT_EQ(QvDDDumpText(), before);
}

TEST_F(ModuleLifecycle, ApplicationThatCannotBeMadeGives8404) {
  QvDDFaultInject("AddApplication", 1, DD_ERR_OUT_OF_MEMORY);
  Asap2Project project{};
  EXPECT_EQ(OnProject(&project), 1);
  EXPECT_THAT(MessagesNumbered(8404), ElementsAre(Msg{1, 8404, "demo.a2l", ""}));
  EXPECT_TRUE(RunState().failure);
  EXPECT_THAT(RunState().roll_back_list, IsEmpty());
}

}  // namespace
