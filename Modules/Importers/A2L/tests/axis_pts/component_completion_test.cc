// The module-end completion shared by axis point tables and characteristics,
// on variables and layouts built by hand: missing parts added, types copied,
// block variables made, components put in typedef order whatever order they
// come in, and each failure reported and stopped at.
#include <gmock/gmock.h>

#include <algorithm>

#include "Handlers/component_completion.h"
#include "Handlers/component_order.h"
#include "Handlers/module_objects.h"
#include "module_end_fixture.h"
#include "qvddapi/qvddfault.h"
#include "src/handler_instances.h"

using namespace qvddapi;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace axistest {
namespace {

using CompletionTest = ModuleEndTest;

// Every order of four parts of a layout, with every part in the typedef and
// with part "C" unknown to it (it then goes behind the others, which keep
// the typedef order).
TEST_F(CompletionTest, ReorderingGivesTypedefOrderForEveryPermutation) {
  const std::vector<std::string> typedef_order = {"A", "B", "C", "D"};
  std::vector<std::string> permutation = typedef_order;
  int variable_number = 0;
  do {
    for (const bool c_unknown : {false, true}) {
      SCOPED_TRACE(::testing::PrintToString(permutation) + (c_unknown ? " C unknown" : ""));
      const std::string name = "V" + std::to_string(variable_number++);
      QVCASAP2VariableDescription entry = MakeEntry(name.c_str(), permutation);
      std::vector<A2LComponentOrder> records;
      for (const std::string& part : permutation) {
        const int j = int(std::find(typedef_order.begin(), typedef_order.end(), part) -
                          typedef_order.begin());
        records.push_back(
            {Child(entry.components, part.c_str()), c_unknown && part == "C" ? -1 : j});
      }
      ASSERT_EQ(ReorderComponents(records), DD_OK);
      EXPECT_THAT(ChildNames(entry.components),
                  c_unknown ? ElementsAre("A", "B", "D", "C") : ElementsAre("A", "B", "C", "D"));
    }
  } while (std::next_permutation(permutation.begin(), permutation.end()));
}

TEST_F(CompletionTest, UnknownComponentsKeepTheirOrderBehindTheKnownOnes) {
  QVCASAP2VariableDescription entry = MakeEntry("V", {"U1", "C", "A", "U2", "B"});
  std::vector<A2LComponentOrder> records;
  for (const auto& [name, j] : std::vector<std::pair<const char*, int>>{
           {"U1", -1}, {"C", 2}, {"A", 0}, {"U2", -1}, {"B", 1}})
    records.push_back({Child(entry.components, name), j});
  ASSERT_EQ(ReorderComponents(records), DD_OK);
  EXPECT_THAT(ChildNames(entry.components), ElementsAre("A", "B", "C", "U1", "U2"));
}

// An axis point table: the layout's count and RESERVED parts are added (the
// count with the variable's byte order, RESERVED without), each component
// takes its typedef's type, keywords and a block variable, and the layout's
// order is the result.
TEST_F(CompletionTest, AxisPointTableGetsTheLayoutsParts) {
  QVCASAP2VariableDescription entry = MakeEntry("T", {"AXIS_PTS_X"}, 0);
  entry.axis_table = 1;
  entry.object_type = 1;
  const auto layout =
      MakeLayout("L", {"NO_AXIS_PTS_X", "AXIS_PTS_X", "RESERVED", "RESERVED__1", "SRC_ADDR_X"});
  QVCDDVariable variable(entry.variable);
  ASSERT_EQ(CompleteComponents(variable, entry, *layout, nullptr), 0);
  EXPECT_THAT(a2ltest::Messages(), IsEmpty());
  EXPECT_THAT(ChildNames(entry.components),
              ElementsAre("NO_AXIS_PTS_X", "AXIS_PTS_X", "RESERVED", "RESERVED__1", "SRC_ADDR_X"));
  const DDHandle typedef_components = Child(layout->TypedefHandle(), "Components");
  const struct {
    const char* part;
    std::int32_t byte_order;  // -1: none
  } cases[] = {{"NO_AXIS_PTS_X", 0},
               {"AXIS_PTS_X", -1},  // made before, by the callback
               {"RESERVED", -1},
               {"RESERVED__1", -1},
               {"SRC_ADDR_X", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.part);
    const DDHandle component = Child(entry.components, c.part);
    EXPECT_EQ(RefName(component, "Type"), RefName(Child(typedef_components, c.part), "Type"));
    EXPECT_EQ(Int32(component, "ByteOrder"), c.byte_order);
    EXPECT_EQ(RefName(Child(entry.value_block, c.part), "VariableRef"), c.part);
  }
  EXPECT_THAT(ChildNames(entry.value_block), ElementsAre("Value", "AXIS_PTS_X", "NO_AXIS_PTS_X",
                                                         "RESERVED", "RESERVED__1", "SRC_ADDR_X"));
  EXPECT_THAT(Strings(Child(entry.components, "AXIS_PTS_X"), "Keywords"),
              ElementsAre("AXIS_PTS_X", "STD_AXIS", "INDEX_INCR"));
  EXPECT_THAT(Strings(Child(entry.components, "RESERVED__1"), "Keywords"), ElementsAre("RESERVED"));
  EXPECT_THAT(Strings(Child(entry.components, "NO_AXIS_PTS_X"), "Keywords"),
              ElementsAre("NO_AXIS_PTS_X"));
}

// A curve whose layout lacks one of its components (a shared axis beside a
// standard one): the axis settings see the axis number, the unknown
// component ends behind the layout's parts with its own name as keywords.
TEST_F(CompletionTest, ComponentWithoutTypedefCounterpartGoesLast) {
  QVCASAP2VariableDescription entry = MakeEntry("C", {"FNC_VALUES", "AXIS_PTS_X", "EXTRA"});
  entry.object_type = 1;
  const auto layout = MakeLayout("L", {"NO_AXIS_PTS_X", "AXIS_PTS_X", "FNC_VALUES"});
  std::vector<int> axes;
  const QVCASAP2AxisSettingsFn settings = [&](const QVCASAP2VariableDescription&, int axis,
                                              QVCDDBlockVariable& block_variable, DDHandle) {
    axes.push_back(axis);
    return block_variable.IsValid() ? 0 : 1;
  };
  QVCDDVariable variable(entry.variable);
  ASSERT_EQ(CompleteComponents(variable, entry, *layout, settings), 0);
  EXPECT_THAT(axes, ElementsAre(1));
  EXPECT_THAT(ChildNames(entry.components),
              ElementsAre("NO_AXIS_PTS_X", "AXIS_PTS_X", "FNC_VALUES", "EXTRA"));
  EXPECT_THAT(Strings(Child(entry.components, "EXTRA"), "Keywords"), ElementsAre("EXTRA"));
  EXPECT_EQ(RefName(Child(entry.components, "EXTRA"), "Type"), "Float64_Dummy");
}

// Each failure stops the completion at once with its messages; the entry is
// the caller's to remove.
TEST_F(CompletionTest, FailuresAreReportedAndStopTheCompletion) {
  const char* const kDeleted = "Variable object corresponding to AXIS_PTS ";
  const struct {
    const char* op;
    const char* object;
    int result;
    std::vector<Msg> messages;
  } cases[] = {
      {"AddComponent", "NO_AXIS_PTS_X", 1, {{3, 8438, "T", "NO_AXIS_PTS_X"}}},
      {"SetByteOrder", "NO_AXIS_PTS_X", 1, {{3, 8438, "T", "NO_AXIS_PTS_X"}}},
      {"AddBlockVariable", "AXIS_PTS_X", 1, {{3, 8554, kDeleted, "T"}}},
      // Any refused reference ends the loop, whatever its status.
      {"SetVariableRef", "AXIS_PTS_X", 1, {{3, 8554, kDeleted, "T"}}},
      {"SetType", "AXIS_PTS_X", 5, {{3, 8436, "T", "Type"}, {3, 8554, kDeleted, "T"}}},
      {"SetKeywords", "AXIS_PTS_X", 6, {{3, 8436, "T", "Keywords"}, {3, 8554, kDeleted, "T"}}},
      {"SetChildIdx", "*", 1, {{3, 8447, "T", ""}}},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.op << " on " << c.object);
    QvDDClearMessages();
    const std::string name = "T";
    QVCASAP2VariableDescription entry =
        MakeEntry(("T" + std::to_string(n)).c_str(), {"AXIS_PTS_X"});
    entry.name = name;
    entry.axis_table = 1;
    const auto layout =
        MakeLayout(("L" + std::to_string(n++)).c_str(), {"NO_AXIS_PTS_X", "AXIS_PTS_X"});
    QvDDFaultClear();
    if (std::string(c.object) == "*")
      QvDDFaultInject(c.op, 0, DD_ERR_OUT_OF_MEMORY);
    else
      QvDDFaultInjectByName(c.op, c.object, DD_ERR_OUT_OF_MEMORY);
    QVCDDVariable variable(entry.variable);
    EXPECT_EQ(CompleteComponents(variable, entry, *layout, nullptr), c.result);
    QvDDFaultClear();
    EXPECT_THAT(a2ltest::Messages(), ElementsAreArray(c.messages));
  }
}

TEST_F(CompletionTest, KeywordsFailureStopsAtTheFirstComponent) {
  QVCASAP2VariableDescription entry = MakeEntry("T", {"AXIS_PTS_X"});
  entry.axis_table = 1;
  const auto layout = MakeLayout("L", {"AXIS_PTS_X", "RESERVED", "RESERVED__1"});
  QvDDFaultInject("SetKeywords", 0, DD_ERR_OUT_OF_MEMORY);
  QVCDDVariable variable(entry.variable);
  EXPECT_EQ(CompleteComponents(variable, entry, *layout, nullptr), 6);
  EXPECT_EQ(QvDDFaultCalls("SetKeywords"), 1u);
  QvDDFaultClear();
}

TEST_F(CompletionTest, AxisSettingsFailureFailsTheCompletion) {
  QVCASAP2VariableDescription entry = MakeEntry("C", {"FNC_VALUES", "AXIS_PTS_X"});
  const auto layout = MakeLayout("L", {"FNC_VALUES", "AXIS_PTS_X"});
  QVCDDVariable variable(entry.variable);
  EXPECT_EQ(CompleteComponents(variable, entry, *layout,
                               [](const QVCASAP2VariableDescription&, int, QVCDDBlockVariable&,
                                  DDHandle) { return 1; }),
            1);
}

TEST_F(CompletionTest, MissingComponentsObjectIsMadeOrReported) {
  QVCDDVariable variable;
  ASSERT_EQ(variable.Create("Bare", ModuleObjects().variables.GetHandle(), 0), DD_OK);
  EXPECT_EQ(AddLayoutComponent(variable, "Bare", "NO_AXIS_PTS_X"), 0);
  EXPECT_THAT(ChildNames(Child(variable.GetHandle(), "Components")), ElementsAre("NO_AXIS_PTS_X"));

  QVCDDVariable other;
  ASSERT_EQ(other.Create("Other", ModuleObjects().variables.GetHandle(), 0), DD_OK);
  QvDDFaultInject("AddComponents", 0, DD_ERR_OUT_OF_MEMORY);
  EXPECT_EQ(AddLayoutComponent(other, "Other", "NO_AXIS_PTS_X"), 1);
  QvDDFaultClear();
  EXPECT_THAT(a2ltest::Messages(), ElementsAre(Msg{3, 8437, "Other", ""}));
}

}  // namespace
}  // namespace axistest
