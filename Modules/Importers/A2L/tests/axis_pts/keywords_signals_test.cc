// The "Keywords" lists with their address modes and bit ranges, and the
// source signals of input quantities, on hand-built objects.
#include <gmock/gmock.h>

#include "Handlers/axis_description.h"
#include "Handlers/characteristics.h"
#include "Handlers/component_keywords.h"
#include "Handlers/module_end_messages.h"
#include "Handlers/source_signals.h"
#include "module_end_fixture.h"
#include "qvddapi/qvddfault.h"

using namespace qvddapi;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace axistest {
namespace {

using KeywordsTest = ModuleEndTest;
using SourceSignalTest = ModuleEndTest;

// Builds a bare axis description for hand-made entries. The defaults give an axis with no
// fixed-axis kind and an empty input quantity. Tests pass kAxisStd, kAxisCom or kAxisFix as the
// attribute, and an input quantity only when source signals are under test.
std::shared_ptr<const QVCASAP2AxisDescription> Axis(std::int32_t attribute,
                                                    std::int32_t fix_kind = kFixAxisNone,
                                                    const char* input = "") {
  auto axis = std::make_shared<QVCASAP2AxisDescription>();
  axis->attribute = attribute;
  axis->fix_axis_kind = fix_kind;
  axis->input_quantity = input;
  return axis;
}

// FNC_VALUES (UWORD, COLUMN_DIR, address mode 1), AXIS_PTS_X (INDEX_INCR,
// address mode 3) and AXIS_PTS_Y (no index order, address mode 4).
std::unique_ptr<QVCASAP2RecordLayout> Layout() {
  // The last constructor argument is the address mode that ListNamesThePartsKeywords expects back:
  // 1 for FNC_VALUES, 3 for AXIS_PTS_X and 4 for AXIS_PTS_Y. AXIS_PTS_Y passes nullptr as its
  // index order, so its keyword list ends without one.
  auto layout = std::make_unique<QVCASAP2RecordLayout>();
  layout->SetPart(A2LLayoutPart::kFncValues,
                  std::make_unique<QVCASAP2RecordLayoutComp>(2, 1, "COLUMN_DIR", 1));
  layout->SetPart(A2LLayoutPart::kAxisPtsX,
                  std::make_unique<QVCASAP2RecordLayoutComp>(6, 2, "INDEX_INCR", 3));
  layout->SetPart(A2LLayoutPart::kAxisPtsY,
                  std::make_unique<QVCASAP2RecordLayoutComp>(6, 3, nullptr, 4));
  return layout;
}

// Each list is built in this order: the component name, then the kind of the axis that owns the
// part (STD_AXIS, COM_AXIS or FIX_AXIS), then the layout part's index order, then the fixed-axis
// keyword. An axis table counts as STD_AXIS. Without a layout, no index order or address mode is
// written. Parts such as "RESERVED__2" and "NO_AXIS_PTS_Y" get a single keyword.
TEST_F(KeywordsTest, ListNamesThePartsKeywords) {
  const auto layout = Layout();
  enum Kind { kTable, kCurveFixParDist, kMapStdCom, kValue };
  const struct {
    Kind kind;
    const char* component;
    bool with_layout;
    std::vector<std::string> keywords;
    std::int32_t address_mode;  // -1: none written
  } cases[] = {
      {kTable, "AXIS_PTS_X", true, {"AXIS_PTS_X", "STD_AXIS", "INDEX_INCR"}, 3},
      {kCurveFixParDist,
       "AXIS_PTS_X",
       true,
       {"AXIS_PTS_X", "FIX_AXIS", "INDEX_INCR", "FIX_AXIS_PAR_DIST"},
       3},
      {kMapStdCom, "FNC_VALUES", true, {"FNC_VALUES", "COLUMN_DIR"}, 1},
      {kMapStdCom, "AXIS_PTS_Y", true, {"AXIS_PTS_Y", "COM_AXIS"}, 4},
      {kMapStdCom, "AXIS_PTS_X", false, {"AXIS_PTS_X", "STD_AXIS"}, -1},
      {kValue, "FNC_VALUES", false, {"FNC_VALUES"}, -1},
      {kMapStdCom, "RESERVED__2", true, {"RESERVED"}, -1},
      {kMapStdCom, "NO_AXIS_PTS_Y", true, {"NO_AXIS_PTS_Y"}, -1},
  };
  // Numbering gives every case its own variable and value block (E0, E1, …) instead of reusing one
  // name in the same module.
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.component << " of case " << n);
    QVCASAP2VariableDescription entry =
        MakeEntry(("E" + std::to_string(n++)).c_str(), {c.component});
    // kTable sets no axes at all. A MAP gets a standard X axis and a common Y axis, which is why
    // AXIS_PTS_Y reads COM_AXIS. kValue leaves both axes empty, so FNC_VALUES gets nothing beyond
    // its own name.
    switch (c.kind) {
      case kTable:
        entry.axis_table = 1;
        entry.object_type = 1;
        break;
      case kCurveFixParDist:
        entry.object_type = kCharCurve;
        entry.axis[0] = Axis(kAxisFix, kFixAxisParDist);
        break;
      case kMapStdCom:
        entry.object_type = kCharMap;
        entry.axis[0] = Axis(kAxisStd);
        entry.axis[1] = Axis(kAxisCom);
        break;
      case kValue:
        entry.object_type = kCharValue;
        break;
    }
    // MakeEntry created every case's component under entry.components, so this lookup finds it
    // even for the RESERVED and NO_AXIS_PTS names.
    QVCDDVariable component(Child(entry.components, c.component));
    EXPECT_EQ(WriteComponentKeywords(component, c.component, c.with_layout ? layout.get() : nullptr,
                                     entry),
              0);
    EXPECT_THAT(Strings(component.GetHandle(), "Keywords"), ElementsAreArray(c.keywords));
    EXPECT_EQ(Int32(component.GetHandle(), "AddressMode"), c.address_mode);
  }
  // Checked once after the loop: none of the eight cases may produce any message.
  EXPECT_THAT(a2ltest::Messages(), IsEmpty());
}

// A refused address mode is reported with the part's message; the keywords
// are written all the same. A refused list is the result.
TEST_F(KeywordsTest, RefusedWritesAreReported) {
  // Each refused part is reported under its own number: 8439 for FNC_VALUES, 8440 for AXIS_PTS_X
  // and 8441 for AXIS_PTS_Y. The call still returns 0 in all three cases.
  const auto layout = Layout();
  const struct {
    const char* op;
    const char* component;
    int result;
    Msg message;
  } cases[] = {
      {"SetAddressMode", "FNC_VALUES", 0, {3, 8439, "M", "AddressMode"}},
      {"SetAddressMode", "AXIS_PTS_X", 0, {3, 8440, "M", "AddressMode"}},
      {"SetAddressMode", "AXIS_PTS_Y", 0, {3, 8441, "M", "AddressMode"}},
  };
  // One MAP entry holding all three components serves every case. It has no axes, so the keyword
  // lists checked below only need to be non-empty.
  QVCASAP2VariableDescription entry = MakeEntry("M", {"FNC_VALUES", "AXIS_PTS_X", "AXIS_PTS_Y"});
  entry.object_type = kCharMap;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.component);
    // Cleared per case so that ElementsAre sees only this case's single message.
    QvDDClearMessages();
    // The fault is aimed at the component named in the case, so only that component's address mode
    // is refused.
    QvDDFaultInjectByName(c.op, c.component, DD_ERR_OUT_OF_MEMORY);
    QVCDDVariable component(Child(entry.components, c.component));
    EXPECT_EQ(WriteComponentKeywords(component, c.component, layout.get(), entry), c.result);
    // Cleared right after the call, so the armed fault cannot hit the reads below or the next
    // case.
    QvDDFaultClear();
    EXPECT_THAT(a2ltest::Messages(), ElementsAre(c.message));
    EXPECT_THAT(Strings(component.GetHandle(), "Keywords"), ::testing::Not(IsEmpty()));
  }
  // Refusing the Keywords list itself turns the result into 1, unlike a refused address mode.
  QvDDFaultInject("SetKeywords", 0, DD_ERR_OUT_OF_MEMORY);
  QVCDDVariable component(Child(entry.components, "AXIS_PTS_Y"));
  EXPECT_EQ(WriteComponentKeywords(component, "AXIS_PTS_Y", layout.get(), entry), 1);
  QvDDFaultClear();
}

// The BIT_MASK of a CURVE's or MAP's values over the FNC_VALUES part's width
// (UWORD: 16 bits); a VALUE's bits come from its typing, not from here.
TEST_F(KeywordsTest, FncValuesBitRange) {
  // Worked cases follow. 0x0F0 sets bits 4 to 7, giving start 4 and 4 bits. 0x505 sets bits 0, 2,
  // 8 and 10, giving the span 0 to 10 (11 bits); it is reported because the span has gaps. 0x10000
  // sets bit 16, which is past the 16-bit UWORD, so it is reported and the full width is kept.
  // Mask 0 gives the full width with no report. A VALUE gets neither property.
  const auto layout = Layout();
  const struct {
    std::int32_t type;
    std::uint32_t mask;
    std::int32_t start_bit;  // -1: not written
    std::int32_t bits;
    bool reported;  // 8455
  } cases[] = {
      {kCharCurve, 0x0F0, 4, 4, false},   {kCharMap, 0x505, 0, 11, true},
      {kCharCurve, 0x10000, 0, 16, true}, {kCharCurve, 0, 0, 16, false},
      {kCharValue, 0x0F0, -1, -1, false},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mask " << c.mask);
    QvDDClearMessages();
    QVCASAP2VariableDescription entry =
        MakeEntry(("B" + std::to_string(n++)).c_str(), {"FNC_VALUES"});
    entry.object_type = c.type;
    // has_bit_mask is set in every case, so the 0 case checks an empty mask that is present, not a
    // missing one.
    entry.has_bit_mask = 1;
    entry.bit_mask = c.mask;
    QVCDDVariable component(Child(entry.components, "FNC_VALUES"));
    EXPECT_EQ(WriteComponentKeywords(component, "FNC_VALUES", layout.get(), entry), 0);
    EXPECT_EQ(Int32(component.GetHandle(), "StartBit"), c.start_bit);
    EXPECT_EQ(Int32(component.GetHandle(), "NumberOfBits"), c.bits);
    EXPECT_EQ(a2ltest::MessagesNumbered(8455).size(), c.reported ? 1u : 0u);
  }
}

// N and M2 get a variable and a value block each; OnlyVariable gets just the variable. An input
// quantity becomes a SourceSignal only when both exist. NO_INPUT_QUANTITY and "" are skipped
// silently. An unknown name is reported with 8444 on X and 8445 on Y. A second signal is named
// "SourceSignal(#2)".
TEST_F(SourceSignalTest, InputQuantitiesBecomeSourceSignals) {
  MakeMeasurement("N");
  MakeMeasurement("M2");
  MakeMeasurement("OnlyVariable", false);
  const struct {
    bool table;
    const char* x;
    const char* y;  // MAP when not null
    std::vector<std::string> block_variables;
    std::vector<Msg> messages;
  } cases[] = {
      {true, "N", nullptr, {"Value", "SourceSignal"}, {}},
      {true, "NO_INPUT_QUANTITY", nullptr, {"Value"}, {}},
      {true, "", nullptr, {"Value"}, {}},
      {true, "Missing", nullptr, {"Value"}, {{3, 8444, "E", "Missing"}}},
      // Both references are needed: a variable without a value block is none.
      {true, "OnlyVariable", nullptr, {"Value"}, {{3, 8444, "E", "OnlyVariable"}}},
      {false, "N", "M2", {"Value", "SourceSignal", "SourceSignal(#2)"}, {}},
      {false, "NO_INPUT_QUANTITY", "Missing", {"Value"}, {{3, 8445, "E", "Missing"}}},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << " / " << (c.y ? c.y : "-"));
    QvDDClearMessages();
    // The variable gets a unique name, but entry.name is then set to "E", so every expected
    // message names "E" whatever the case.
    QVCASAP2VariableDescription entry = MakeEntry(("E" + std::to_string(n++)).c_str(), {});
    entry.name = "E";
    if (c.table) {
      entry.axis_table = 1;
      entry.object_type = 1;
      entry.input_quantity = c.x;
    } else {
      entry.object_type = kCharMap;
      // The MAP's X axis carries c.x and its Y axis carries c.y; both are standard axes.
      entry.axis[0] = Axis(kAxisStd, kFixAxisNone, c.x);
      entry.axis[1] = Axis(kAxisStd, kFixAxisNone, c.y);
    }
    // The result is 1 exactly when the case expects a message, and 0 otherwise.
    EXPECT_EQ(ResolveInputQuantities(entry), c.messages.empty() ? 0 : 1);
    EXPECT_THAT(ChildNames(entry.value_block), ElementsAreArray(c.block_variables));
    EXPECT_THAT(a2ltest::Messages(), ElementsAreArray(c.messages));
    // The first SourceSignal must refer to the X measurement's variable and to that measurement's
    // block variable "Value".
    if (c.block_variables.size() > 1) {
      const DDHandle signal = Child(entry.value_block, "SourceSignal");
      EXPECT_EQ(RefName(signal, "VariableRef"), c.x);
      EXPECT_EQ(RefName(signal, "BlockVariableRef"), "Value");
    }
  }
}

// Whichever of the three writes is refused, the half-made signal must not stay behind: the block
// keeps only its "Value" block variable.
TEST_F(SourceSignalTest, RefusedReferenceLeavesNoSourceSignal) {
  MakeMeasurement("N");
  QVCASAP2VariableDescription entry = MakeEntry("T", {});
  // Wraps the value block that MakeEntry made, which starts with the single block variable
  // "Value".
  QVCDDBlock block(entry.value_block);
  for (const char* op : {"SetVariableRef", "SetBlockVariableRef", "AddBlockVariable"}) {
    SCOPED_TRACE(op);
    QvDDFaultInject(op, 0, DD_ERR_OUT_OF_MEMORY);
    EXPECT_EQ(AddSourceSignal(block, "N", 1), 1);
    QvDDFaultClear();
    EXPECT_THAT(ChildNames(entry.value_block), ElementsAre("Value"));
  }
  EXPECT_EQ(AddSourceSignal(block, "N", 3), 1);
}

// A label longer than any name field is never cut.
TEST(ComponentLabel, JoinsNameAndComponentWhateverTheirLength) {
  // A 300-character name is joined with "->" and kept whole. A null or empty component leaves the
  // name alone, with no arrow.
  const std::string long_name(300, 'n');
  EXPECT_EQ(ComponentLabel(long_name.c_str(), "AXIS_PTS_X"), long_name + "->AXIS_PTS_X");
  EXPECT_EQ(ComponentLabel("C", nullptr), "C");
  EXPECT_EQ(ComponentLabel("C", ""), "C");
}

}  // namespace
}  // namespace axistest
