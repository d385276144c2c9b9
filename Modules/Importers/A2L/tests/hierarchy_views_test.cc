// The function and group views built at module end: nesting, references to
// value blocks, names taken twice, placement beside the value blocks, and the
// dictionary failures on the way. The variables and value blocks are made
// directly, as the measurements and characteristics handlers make them.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "Handlers/module_objects.h"
#include "a2l_test_support.h"
#include "qvddapi/qvddapi.h"
#include "qvddapi/qvddfault.h"
#include "src/handler_instances.h"
#include "src/keyword_callbacks.h"
#include "src/project_module_callbacks.h"

using namespace qvddapi;
using namespace a2ltest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using Names = std::vector<const char*>;

struct FunctionDef {
  const char* name = "";
  Names def = {}, ref = {}, in = {}, out = {}, loc = {}, sub = {};
  const char* long_identifier = "";
};

struct GroupDef {
  const char* name = "";
  Names ref_characteristic = {}, ref_measurement = {}, sub_group = {}, function_list = {};
  const char* long_identifier = "";
};

class HierarchyViews : public DictionaryTest {
 protected:
  void SetUp() override {
    DictionaryTest::SetUp();
    ASSERT_EQ(BeginProjectAndModule("Engine"), 0);
    QvDDClearMessages();
  }
  void TearDown() override {
    ClearAllModuleData();
    DictionaryTest::TearDown();
  }

  // A variable with its value block in the model view (none when `block` is
  // false), as a MEASUREMENT or CHARACTERISTIC leaves them.
  DDHandle Variable(const char* name, bool block = true) {
    A2LModuleObjects& o = ModuleObjects();
    DDStatus st = DD_OK;
    (void)o.variables.AddVariableObject(name, &st, 0);
    EXPECT_EQ(st, DD_OK);
    if (!block) return kDDNoHandle;
    const DDHandle h = o.model_view.AddBlockObject(name, &st, 0).GetHandle();
    EXPECT_EQ(st, DD_OK);
    return h;
  }
  const Asap2NameNode* List(const Names& names) {
    const Asap2NameNode* first = nullptr;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
      Asap2NameNode& node = nodes_.emplace_back();
      std::strncpy(node.name, *it, sizeof node.name - 1);
      node.next = first;
      first = &node;
    }
    return first;
  }
  void Function(const FunctionDef& d) {
    Asap2Function record{};
    std::strncpy(record.name, d.name, sizeof record.name - 1);
    std::strncpy(record.long_identifier, d.long_identifier, sizeof record.long_identifier - 1);
    record.def_characteristic = List(d.def);
    record.ref_characteristic = List(d.ref);
    record.in_measurement = List(d.in);
    record.out_measurement = List(d.out);
    record.loc_measurement = List(d.loc);
    record.sub_function = List(d.sub);
    EXPECT_EQ(OnFunction(&record), 0);
  }
  void Group(const GroupDef& d) {
    Asap2Group record{};
    record.name = d.name;
    record.long_identifier = d.long_identifier;
    record.ref_characteristic = List(d.ref_characteristic);
    record.ref_measurement = List(d.ref_measurement);
    record.sub_group = List(d.sub_group);
    record.function_list = List(d.function_list);
    EXPECT_EQ(OnGroup(&record), 0);
  }
  int Build() {
    A2LModuleObjects& o = ModuleObjects();
    Hierarchy().SetModuleName("Engine");
    return Hierarchy().BuildViews(o.subsystem, o.variables);
  }
  // The views in the model view (its block groups), in order.
  std::vector<std::string> Views() { return ViewTrees(ModuleObjects().model_view.GetHandle()); }
  // No working group is left in the subsystem.
  bool WorkingGroupsGone() {
    const DDHandle subsystem = ModuleObjects().subsystem.GetHandle();
    return ChildHandle(subsystem, "Hierarchy") == kDDNoHandle &&
           ChildHandle(subsystem, "TEMP") == kDDNoHandle;
  }

  std::deque<Asap2NameNode> nodes_;
};

TEST_F(HierarchyViews, NestedFunctionsThreeDeepEndUpInsideTheOutermostView) {
  Variable("c1");
  Variable("m1");
  // The outermost first: it waits a pass for B, which waits for nothing.
  Function({.name = "A", .sub = {"B"}});
  Function({.name = "B", .in = {"m1"}, .sub = {"C"}});
  Function({.name = "C", .def = {"c1"}, .long_identifier = "inner"});
  EXPECT_EQ(Build(), 0);
  EXPECT_THAT(Views(), ElementsAre("A{B{IN_MEASUREMENT{m1} C{DEF_CHARACTERISTIC{c1}}}}"));
  EXPECT_TRUE(WorkingGroupsGone());
  EXPECT_THAT(Messages(), ElementsAre(Msg{0, 8595, "Engine", ""}));
}

TEST_F(HierarchyViews, ViewsCarryGroupInfoAndReferToTheValueBlocks) {
  const DDHandle block = Variable("m1");
  Group({.name = "G", .ref_measurement = {"m1"}, .long_identifier = "a group"});
  Function({.name = "F", .long_identifier = "a function"});
  EXPECT_EQ(Build(), 0);
  const QVCDDObject g = ModuleObjects().model_view.GetChildByPath("G", 1);
  char* text = nullptr;
  ASSERT_EQ(g.GetChildByPath("GroupInfo", 1).ReadStringFromDDK("Description", &text), DD_OK);
  EXPECT_STREQ(text, "[GROUP] a group");
  DDAPIHeapFree(text);
  ASSERT_EQ(g.GetChildByPath("GroupInfo", 1).ReadStringFromDDK("GroupName", &text), DD_OK);
  EXPECT_STREQ(text, "G");
  DDAPIHeapFree(text);
  const QVCDDObject f = ModuleObjects().model_view.GetChildByPath("F", 1);
  ASSERT_EQ(f.GetChildByPath("GroupInfo", 1).ReadStringFromDDK("Description", &text), DD_OK);
  EXPECT_STREQ(text, "[FUNCTION] a function");
  DDAPIHeapFree(text);
  DDHandle referred = kDDNoHandle;
  EXPECT_EQ(g.GetChildByPath("REF_MEASUREMENT/m1", 0).ReadDDHandleFromDDK("BlockRef", &referred),
            DD_OK);
  EXPECT_EQ(referred, block);
}

TEST_F(HierarchyViews, FunctionKindsComeInTheirFixedOrder) {
  for (const char* name : {"d", "r", "i", "o", "l"}) Variable(name);
  Function({.name = "F", .def = {"d"}, .ref = {"r"}, .in = {"i"}, .out = {"o"}, .loc = {"l"}});
  EXPECT_EQ(Build(), 0);
  EXPECT_THAT(Views(), ElementsAre("F{DEF_CHARACTERISTIC{d} REF_CHARACTERISTIC{r} "
                                   "OUT_MEASUREMENT{o} LOC_MEASUREMENT{l} IN_MEASUREMENT{i}}"));
}

// The functions of FUNCTION_LIST (the record's second list) come before the
// sub-groups (its first list).
TEST_F(HierarchyViews, GroupContainsItsFunctionsThenItsSubGroups) {
  Variable("c1");
  Group({.name = "G", .sub_group = {"H"}, .function_list = {"F"}});
  Group({.name = "H", .ref_characteristic = {"c1"}});
  Function({.name = "F", .ref = {"c1"}});
  EXPECT_EQ(Build(), 0);
  EXPECT_THAT(Views(), ElementsAre("G{F{REF_CHARACTERISTIC{c1}} H{REF_CHARACTERISTIC{c1}}}"));
}

TEST_F(HierarchyViews, EntriesContainingEachOtherStaySeparate) {
  Function({.name = "A", .sub = {"B"}});
  Function({.name = "B", .sub = {"A"}});
  Function({.name = "Outer", .sub = {"A", "Leaf"}});
  Function({.name = "Leaf"});
  EXPECT_EQ(Build(), 0);
  // Outer never becomes complete (it waits for A) but gets what is ready.
  EXPECT_THAT(Views(), ElementsAre("A{}", "B{}", "Outer{Leaf{}}"));
  EXPECT_TRUE(WorkingGroupsGone());
}

// A view contained by several views is copied into each with everything it
// contains; one contained once goes into its container whole. Neither is
// left at the top level. "Shared" is ready one pass after "Own".
TEST_F(HierarchyViews, SharedViewIsCopiedIntoEveryContainer) {
  Variable("c1");
  Group({.name = "Top", .sub_group = {"G1", "G2"}});
  Group({.name = "G1", .sub_group = {"Shared"}});
  Group({.name = "G2", .sub_group = {"Shared", "Own"}});
  Group({.name = "Shared", .ref_characteristic = {"c1"}, .sub_group = {"Leaf"}});
  Group({.name = "Own"});
  Group({.name = "Leaf"});
  EXPECT_EQ(Build(), 0);
  EXPECT_THAT(Views(), ElementsAre("Top{G1{Shared{REF_CHARACTERISTIC{c1} Leaf{}}} "
                                   "G2{Own{} Shared{REF_CHARACTERISTIC{c1} Leaf{}}}}"));
  EXPECT_TRUE(WorkingGroupsGone());
}

// More views than the dictionary finds by scanning (moved out of an indexed
// working group, leaving holes there) keep the order of the file.
TEST_F(HierarchyViews, ManyViewsKeepTheirOrder) {
  std::vector<std::string> names, expected;
  for (int i = 0; i < 40; ++i) names.push_back("F" + std::to_string(i));
  for (int i = 0; i < 40; ++i) {
    if (i % 3 == 1) continue;  // inside the view before it
    std::string view = names[i] + "{";
    if (i % 3 == 0 && i + 1 < 40) view += names[i + 1] + "{}";
    expected.push_back(view + "}");
  }
  std::deque<Names> subs;
  for (int i = 0; i < 40; ++i) {
    Names& sub = subs.emplace_back();
    if (i % 3 == 0 && i + 1 < 40) sub.push_back(names[i + 1].c_str());
    Function({.name = names[i].c_str(), .sub = sub});
  }
  EXPECT_EQ(Build(), 0);
  EXPECT_EQ(Views(), expected);
}

// B becomes done without any copy (its only child is missing) after A saw it
// not ready: A is still nested, and the missing child is reported once.
TEST_F(HierarchyViews, ContainerOfAnEntryWithAMissingChildIsStillNested) {
  Function({.name = "A", .sub = {"B"}});
  Function({.name = "B", .sub = {"Missing"}});
  EXPECT_EQ(Build(), 2);
  EXPECT_THAT(Views(), ElementsAre("A{B{}}"));
  EXPECT_THAT(MessagesNumbered(8557), ElementsAre(Msg{0, 8557, "B", "Missing"}));
}

TEST_F(HierarchyViews, MissingReferencesAreReportedAndEmptyKindGroupsRemoved) {
  Variable("c1");
  Variable("noblock", false);
  Function({.name = "F", .def = {"c1", "gone"}, .in = {"noblock"}, .out = {"gone2"}});
  Function({.name = "Empty", .ref = {"gone"}});
  EXPECT_EQ(Build(), 2);
  EXPECT_THAT(Views(), ElementsAre("F{DEF_CHARACTERISTIC{c1}}", "Empty{}"));
  EXPECT_THAT(MessagesNumbered(8557),
              ElementsAre(Msg{0, 8557, "F", "gone"}, Msg{0, 8557, "F", "gone2"},
                          Msg{0, 8557, "F", "noblock"}, Msg{0, 8557, "Empty", "gone"}));
}

TEST_F(HierarchyViews, ViewNamedLikeAVariableIsPlacedUnderANewName) {
  Variable("m1");
  Variable("m2");
  Variable("m2__REN");
  Function({.name = "m1", .in = {"m1"}});
  Function({.name = "m2"});
  EXPECT_EQ(Build(), 0);
  EXPECT_THAT(Views(), ElementsAre("m1__REN{IN_MEASUREMENT{m1}}", "m2__REN[1]{}"));
  EXPECT_THAT(MessagesNumbered(8540),
              ElementsAre(Msg{3, 8540, "m1", "m1__REN"}, Msg{3, 8540, "m2", "m2__REN[1]"}));
}

// A new name that another view has, whether that view is still to be placed,
// already placed or inside a container, is skipped.
TEST_F(HierarchyViews, RenamedViewSkipsTheNamesOfOtherViews) {
  Variable("A");
  Variable("B");
  Variable("C");
  Function({.name = "A__REN"});  // placed before "A" is renamed
  Function({.name = "A"});
  Function({.name = "P", .sub = {"B__REN"}});  // holds "B__REN"
  Function({.name = "B__REN"});
  Function({.name = "B"});
  Function({.name = "C"});
  Function({.name = "C__REN"});  // placed after "C" is renamed
  EXPECT_EQ(Build(), 0);
  EXPECT_THAT(Views(), ElementsAre("A__REN{}", "A__REN[1]{}", "P{B__REN{}}", "B__REN[1]{}",
                                   "C__REN[1]{}", "C__REN{}"));
  EXPECT_THAT(MessagesNumbered(8540),
              ElementsAre(Msg{3, 8540, "A", "A__REN[1]"}, Msg{3, 8540, "B", "B__REN[1]"},
                          Msg{3, 8540, "C", "C__REN[1]"}));
}

TEST_F(HierarchyViews, NameGivenTwiceKeepsTheFirstViewAndReports8430) {
  Variable("c1");
  Variable("c2");
  Function({.name = "X", .def = {"c1"}});
  Function({.name = "X", .def = {"c2"}});
  Group({.name = "X", .ref_characteristic = {"c2"}});
  Group({.name = "G", .ref_characteristic = {"c1"}});
  Group({.name = "G", .ref_characteristic = {"c2"}, .function_list = {"X"}});
  EXPECT_EQ(Build(), 2);
  EXPECT_THAT(Views(), ElementsAre("X{DEF_CHARACTERISTIC{c1}}", "G{REF_CHARACTERISTIC{c1}}"));
  EXPECT_THAT(MessagesNumbered(8430),
              ElementsAre(Msg{3, 8430, "FUNCTION", "X"}, Msg{3, 8430, "GROUP", "X"},
                          Msg{3, 8430, "GROUP", "G"}));
}

TEST_F(HierarchyViews, EntryNamedTempGetsItsView) {
  Function({.name = "TEMP", .sub = {"Inner"}});
  Function({.name = "Inner"});
  EXPECT_EQ(Build(), 0);
  EXPECT_THAT(Views(), ElementsAre("TEMP{Inner{}}"));
  EXPECT_TRUE(WorkingGroupsGone());
}

// Through the module end: no entries give 8558 and nothing else of the views.
TEST_F(HierarchyViews, ModuleWithoutFunctionOrGroupReports8558Only) {
  ASSERT_EQ(OnModule(nullptr), 0);
  EXPECT_THAT(MessagesNumbered(8558), ElementsAre(Msg{0, 8558, "", ""}));
  EXPECT_THAT(MessagesNumbered(8595), IsEmpty());
  EXPECT_THAT(MessagesNumbered(8423), IsEmpty());
  EXPECT_THAT(MessagesNumbered(8556), IsEmpty());
}

TEST_F(HierarchyViews, ModuleEndBuildsTheViewsAndReportsWarningsAs8423) {
  Function({.name = "F", .in = {"gone"}});
  ASSERT_EQ(OnModule(nullptr), 0);
  const std::vector<Msg> all = Messages();
  EXPECT_THAT(MessagesNumbered(8595), ElementsAre(Msg{0, 8595, "Engine", ""}));
  EXPECT_THAT(MessagesNumbered(8423), ::testing::SizeIs(1));
  EXPECT_THAT(MessagesNumbered(8556), IsEmpty());
  EXPECT_THAT(Views(), ElementsAre("F{}"));
  // The entries of the ended MODULE are gone.
  EXPECT_THAT(Hierarchy().Functions(), IsEmpty());
}

// ---- dictionary failures -------------------------------------------------

// A view contained once is moved into its container, one contained twice is
// copied into both; a move or copy that fails leaves the source view where it
// is, and it still reaches the model view when it went into no container.
TEST_F(HierarchyViews, FailedMoveOrCopyKeepsTheContainedView) {
  struct Case {
    const char* op;
    bool shared;  // "B" is contained by "D" as well
    std::vector<std::string> views;
  };
  const Case cases[] = {
      {"MoveToParent", false, {"A{C{}}", "B{}"}},
      {"CopyToParent", true, {"A{C{}}", "D{B{}}"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    TearDown();
    SetUp();
    Function({.name = "A", .sub = {"B", "C"}});
    Function({.name = "B"});
    Function({.name = "C"});
    if (c.shared) Function({.name = "D", .sub = {"B"}});
    QvDDFaultInject(c.op, 1, DD_ERR_OUT_OF_MEMORY);
    EXPECT_EQ(Build(), 2);  // not a dictionary status ORed into the result
    QvDDFaultClear();
    EXPECT_EQ(Views(), c.views);
    EXPECT_THAT(MessagesNumbered(8550), ElementsAre(Msg{0, 8550, "View object", "B"}));
    EXPECT_TRUE(WorkingGroupsGone());
  }
}

TEST_F(HierarchyViews, FailedCreationsAreReportedAndTheRestIsBuilt) {
  struct Case {
    const char* op;
    const char* object;
    std::vector<Msg> messages;
    std::vector<std::string> views;
  };
  const Case cases[] = {
      {"QVCDDBlockGroup", "F", {{0, 8550, "View object", "F"}}, {"G{REF_MEASUREMENT{m1}}"}},
      {"AddBlockGroup",
       "IN_MEASUREMENT",
       {{0, 8550, "View object", "F"}},
       {"F{}", "G{REF_MEASUREMENT{m1}}"}},
      {"AddBlockGroup",
       "REF_MEASUREMENT",
       {{2, 8550, "View object", "G"}},
       {"F{IN_MEASUREMENT{m1}}", "G{}"}},
      {"AddBlockRef",
       "m1",
       {{0, 8550, "Block Reference object ", "m1"}, {0, 8550, "Block Reference object ", "m1"}},
       {"F{}", "G{}"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.op) + " " + c.object);
    TearDown();
    SetUp();
    Variable("m1");
    Function({.name = "F", .in = {"m1"}});
    Group({.name = "G", .ref_measurement = {"m1"}});
    QvDDFaultInjectByName(c.op, c.object, DD_ERR_OUT_OF_MEMORY);
    EXPECT_EQ(Build(), 2);
    QvDDFaultClear();
    EXPECT_EQ(MessagesNumbered(8550), c.messages);
    EXPECT_EQ(Views(), c.views);
    EXPECT_TRUE(WorkingGroupsGone());
  }
}

TEST_F(HierarchyViews, FailedPlaceholderChildIsReported) {
  Function({.name = "F", .sub = {"S"}});
  Function({.name = "S"});
  Group({.name = "G", .function_list = {"F2"}});
  Function({.name = "F2"});
  QvDDFaultInjectByName("AddBlockGroup", "S", DD_ERR_OUT_OF_MEMORY);
  QvDDFaultInjectByName("AddBlockGroup", "F2", DD_ERR_OUT_OF_MEMORY);
  EXPECT_EQ(Build(), 2);
  EXPECT_THAT(MessagesNumbered(8550), ElementsAre(Msg{0, 8550, "Block Reference object ", "F"},
                                                  Msg{0, 8550, "Block Reference object ", "F2"}));
  EXPECT_THAT(Views(), ElementsAre("F{}", "S{}", "F2{}", "G{}"));
}

TEST_F(HierarchyViews, MissingWorkingGroupsGiveOneAndLeaveNothing) {
  for (const char* group : {"Hierarchy", "TEMP"}) {
    SCOPED_TRACE(group);
    TearDown();
    SetUp();
    Function({.name = "F"});
    QvDDFaultInjectByName("QVCDDBlockGroup", group, DD_ERR_OUT_OF_MEMORY);
    EXPECT_EQ(Build(), 1);
    QvDDFaultClear();
    EXPECT_TRUE(WorkingGroupsGone());
    EXPECT_THAT(Views(), IsEmpty());
  }
}

TEST_F(HierarchyViews, NoViewMadeGivesOneThroughTheModuleEnd) {
  Function({.name = "F"});
  QvDDFaultInjectByName("QVCDDBlockGroup", "F", DD_ERR_OUT_OF_MEMORY);
  ASSERT_EQ(OnModule(nullptr), 0);
  EXPECT_THAT(MessagesNumbered(8556), ElementsAre(Msg{3, 8556, "Engine", ""}));
  EXPECT_THAT(MessagesNumbered(8423), IsEmpty());
}

// A view that cannot be renamed is given up without stopping the placement
// of the others.
TEST_F(HierarchyViews, ViewThatCannotBeRenamedIsGivenUp) {
  Variable("A");
  Function({.name = "A"});
  Function({.name = "B"});
  QvDDFaultInjectByName("Rename", "A", DD_ERR_OUT_OF_MEMORY);
  EXPECT_EQ(Build(), 2);
  QvDDFaultClear();
  EXPECT_THAT(Views(), ElementsAre("B{}"));
  EXPECT_THAT(MessagesNumbered(8541), ElementsAre(Msg{3, 8541, "A", "A__REN"}));
}

TEST_F(HierarchyViews, RenamedNamesRunOutAfterAHundredTries) {
  Variable("A");
  Function({.name = "A"});
  QvDDFaultInject("MoveToParent", 0, DD_ERR_NAME_TAKEN_MOVE);
  EXPECT_EQ(Build(), 2);
  QvDDFaultClear();
  EXPECT_THAT(Views(), IsEmpty());
  EXPECT_THAT(MessagesNumbered(8541), ElementsAre(Msg{3, 8541, "A", "A__REN[99]"}));
  EXPECT_TRUE(WorkingGroupsGone());
}

}  // namespace
