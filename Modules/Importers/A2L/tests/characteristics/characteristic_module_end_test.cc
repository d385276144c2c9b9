// What the module end makes of a characteristic, through the real parser:
// typing by record layout, bit ranges, widths, scalings, module byte order
// and deposit on the axes, shared axes, input quantities, and the entries
// that are reported and removed.
#include <gmock/gmock.h>

#include <memory>

#include "Handlers/axis_description.h"
#include "Handlers/characteristic_writer.h"
#include "Handlers/characteristics.h"
#include "Handlers/module_objects.h"
#include "characteristics_fixture.h"
#include "qvddapi/qvddfault.h"
#include "qvddapi/qvddhost.h"
#include "src/handler_instances.h"

using namespace qvddapi;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

namespace chartest {
namespace {

std::vector<std::string> ComponentNames(const char* variable) {
  return ChildNames(QVCDDObject(Variable(variable)).GetChildByPath("Components", 1).GetHandle());
}

DDHandle BlockVariable(const char* block, const char* name) {
  return QVCDDObject(Block(block)).GetChildByPath(name, 1).GetHandle();
}

std::string Layout(const std::string& name, const std::string& body) {
  return "/begin RECORD_LAYOUT " + name + "\n" + body + "\n/end RECORD_LAYOUT\n";
}

std::string Value(const std::string& name, const std::string& layout,
                  const std::string& options = "") {
  return "/begin CHARACTERISTIC " + name + " \"\" VALUE 0x100 " + layout + " 0 CM 0 100 " +
         options + "\n/end CHARACTERISTIC\n";
}

std::string Axis(const std::string& body) {
  return "  /begin AXIS_DESCR " + body + "\n  /end AXIS_DESCR\n";
}

std::string Curve(const std::string& name, const std::string& layout, const std::string& axis) {
  return "/begin CHARACTERISTIC " + name + " \"\" CURVE 0x200 " + layout + " 0 CM 0 100\n" +
         Axis(axis) + "/end CHARACTERISTIC\n";
}

std::string Map(const std::string& name, const std::string& layout, const std::string& x_axis,
                const std::string& y_axis) {
  return "/begin CHARACTERISTIC " + name + " \"\" MAP 0x300 " + layout + " 0 CM 0 100\n" +
         Axis(x_axis) + Axis(y_axis) + "/end CHARACTERISTIC\n";
}

std::string Measurement(const std::string& name) {
  return "/begin MEASUREMENT " + name + " \"\" UWORD CM 1 0 0 6000 ECU_ADDRESS 0x500\n" +
         "/end MEASUREMENT\n";
}

std::string AxisPts(const std::string& name) {
  return "/begin AXIS_PTS " + name + " \"\" 0x400 N RL_AXIS 0 CM 4 0 100 /end AXIS_PTS\n";
}

// The layouts and objects the tests share.
const std::string kModule =
    "/begin COMPU_METHOD CM2 \"\" IDENTICAL \"%6.2\" \"\" /end COMPU_METHOD\n" +
    Layout("RL_U8", "FNC_VALUES 1 UBYTE COLUMN_DIR DIRECT") +
    Layout("RL_U16", "FNC_VALUES 1 UWORD COLUMN_DIR DIRECT") +
    Layout("RL_F64", "FNC_VALUES 1 FLOAT64_IEEE COLUMN_DIR DIRECT") +
    Layout("RL_CURVE",
           "NO_AXIS_PTS_X 1 UBYTE\nAXIS_PTS_X 2 UWORD INDEX_INCR DIRECT\n"
           "FNC_VALUES 3 SWORD COLUMN_DIR DIRECT") +
    Layout("RL_FIX",
           "FNC_VALUES 1 UWORD COLUMN_DIR DIRECT\nFIX_NO_AXIS_PTS_X 8\nFIX_NO_AXIS_PTS_Y 4") +
    Layout("RL_RES", "FNC_VALUES 1 UWORD COLUMN_DIR DIRECT\nRESERVED 2 BYTE\nRESERVED 3 WORD") +
    Measurement("N") + Measurement("M2");

class ModuleEndTest : public CharacteristicsTest {
 protected:
  int Import(const std::string& body) { return ImportWithLayout(kModule + body); }
};

TEST_F(ModuleEndTest, AValueIsTypedByItsLayoutWithScalingAndKeywords) {
  ASSERT_EQ(Import(Value("V", "RL_U16", "BIT_MASK 0x0F0") + Value("A", "RL_U8")), 1);
  const DDHandle v = Variable("V");
  ASSERT_NE(v, kDDNoHandle);
  EXPECT_EQ(RefName(v, "Type"), "RL_U16");
  EXPECT_EQ(RefName(v, "Scaling"), "CM");
  EXPECT_EQ(Uint32(v, "StartBit"), 4);
  EXPECT_EQ(Uint32(v, "NumberOfBits"), 4);
  EXPECT_THAT(scaltest::Strings(v, "Keywords"), ElementsAre("FNC_VALUES", "COLUMN_DIR"));
  EXPECT_EQ(RefName(Variable("A"), "Type"), "RL_U8");
  EXPECT_EQ(Uint32(Variable("A"), "NumberOfBits"), 8);
}

TEST_F(ModuleEndTest, BitRangesFollowTheLayoutWidth) {
  const struct {
    std::string characteristic;
    std::uint32_t start, count;
    std::vector<int> messages;  // 8457, 8469
  } cases[] = {
      {Value("V", "RL_F64"), 0, 64, {}},  // a float value is no reason for a note
      {Value("V", "RL_F64", "BIT_MASK 0xFF"), 0, 64, {8457}},
      {Value("V", "RL_U8", "BIT_MASK 0x100"), 0, 8, {8469}},
      {Value("V", "RL_U8", "BIT_MASK 0x5"), 0, 3, {8469}},
      {Value("V", "RL_U16", "BIT_MASK 0"), 0, 16, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.characteristic);
    ASSERT_EQ(QvDDNew(), DD_OK);
    QvDDClearMessages();
    ASSERT_EQ(Import(c.characteristic), 1);
    const DDHandle v = Variable("V");
    ASSERT_NE(v, kDDNoHandle);
    EXPECT_EQ(Uint32(v, "StartBit"), c.start);
    EXPECT_EQ(Uint32(v, "NumberOfBits"), c.count);
    std::vector<int> numbers;
    for (int n : {8457, 8469})
      if (!Messages(n).empty()) numbers.push_back(n);
    EXPECT_EQ(numbers, c.messages);
  }
}

TEST_F(ModuleEndTest, CurveAndMapWidthsComeFromTheLayoutOrTheAxes) {
  ASSERT_EQ(Import(Map("M", "RL_FIX", "STD_AXIS N CM 3 0 100", "STD_AXIS N CM 5 0 100") +
                   Curve("C", "RL_CURVE", "STD_AXIS N CM 6 0 100")),
            1);
  const DDHandle m = Variable("M");
  ASSERT_NE(m, kDDNoHandle);
  EXPECT_THAT(Array(Component(m, "FNC_VALUES"), "ArrayWidth"), ElementsAre(1, 2, 8, 4));
  EXPECT_EQ(Uint32(Component(m, "AXIS_PTS_X"), "Width"), 8);
  EXPECT_EQ(Uint32(Component(m, "AXIS_PTS_Y"), "Width"), 4);
  const DDHandle c = Variable("C");
  ASSERT_NE(c, kDDNoHandle);
  EXPECT_EQ(Uint32(Component(c, "FNC_VALUES"), "Width"), 6);
  EXPECT_EQ(Uint32(Component(c, "AXIS_PTS_X"), "Width"), 6);
}

// The curve is completed from its layout: components in layout order with
// their typedef types, block variables in the value block, scalings.
TEST_F(ModuleEndTest, ACurveGetsTheLayoutComponentsInLayoutOrder) {
  ASSERT_EQ(Import(Curve("C", "RL_CURVE", "STD_AXIS N CM2 6 0 100")), 1);
  const DDHandle c = Variable("C");
  ASSERT_NE(c, kDDNoHandle);
  EXPECT_EQ(RefName(c, "Type"), "RL_CURVE");
  EXPECT_THAT(ComponentNames("C"), ElementsAre("NO_AXIS_PTS_X", "AXIS_PTS_X", "FNC_VALUES"));
  EXPECT_EQ(RefName(Component(c, "FNC_VALUES"), "Type"), "SWORD");
  EXPECT_EQ(RefName(Component(c, "FNC_VALUES"), "Scaling"), "CM");
  EXPECT_EQ(RefName(Component(c, "AXIS_PTS_X"), "Scaling"), "CM2");
  EXPECT_EQ(RefName(BlockVariable("C", "FNC_VALUES"), "VariableRef"), "FNC_VALUES");
  EXPECT_EQ(RefName(BlockVariable("C", "SourceSignal"), "VariableRef"), "N");
}

// A MAP with a fixed X axis (no layout part) and an own Y axis: the layout's
// parts come in layout order, the component without a counterpart behind
// them.
TEST_F(ModuleEndTest, AMapMixingAFixedAndAStandardAxisKeepsTheLayoutOrder) {
  ASSERT_EQ(Import(Layout("RL_MIX",
                          "NO_AXIS_PTS_Y 1 UBYTE\nAXIS_PTS_Y 2 UWORD INDEX_INCR DIRECT\n"
                          "FNC_VALUES 3 UWORD COLUMN_DIR DIRECT") +
                   Map("M", "RL_MIX", "FIX_AXIS N CM 3 0 100 FIX_AXIS_PAR_DIST 0 5 3",
                       "STD_AXIS M2 CM 5 0 100")),
            1);
  ASSERT_NE(Variable("M"), kDDNoHandle);
  EXPECT_THAT(ComponentNames("M"),
              ElementsAre("NO_AXIS_PTS_Y", "AXIS_PTS_Y", "FNC_VALUES", "AXIS_PTS_X"));
  EXPECT_EQ(RefName(Component(Variable("M"), "AXIS_PTS_Y"), "Type"), "UWORD");
  EXPECT_EQ(Uint32(Component(Variable("M"), "AXIS_PTS_Y"), "Width"), 5);
}

// A COM_AXIS, alone or beside an own axis, stands for the axis point table:
// its block variable refers to the table's variable and "Value", the
// placeholder component is gone and the layout's parts keep their order.
TEST_F(ModuleEndTest, ComAxesReferenceTheSharedAxisPointTable) {
  ASSERT_EQ(Import(Layout("RL_AXIS", "AXIS_PTS_X 1 UWORD INDEX_INCR DIRECT") + AxisPts("Shared") +
                   Layout("RL_MIX",
                          "NO_AXIS_PTS_Y 1 UBYTE\nAXIS_PTS_Y 2 UWORD INDEX_INCR DIRECT\n"
                          "FNC_VALUES 3 UWORD COLUMN_DIR DIRECT") +
                   Curve("C", "RL_U16", "COM_AXIS N CM 4 0 100 AXIS_PTS_REF Shared") +
                   Map("M", "RL_MIX", "COM_AXIS N CM 4 0 100 AXIS_PTS_REF Shared",
                       "STD_AXIS M2 CM 5 0 100")),
            1);
  for (const char* name : {"C", "M"}) {
    SCOPED_TRACE(name);
    ASSERT_NE(Variable(name), kDDNoHandle);
    const DDHandle axis = BlockVariable(name, "AXIS_PTS_X");
    EXPECT_EQ(RefName(axis, "VariableRef"), "Shared");
    EXPECT_EQ(RefName(axis, "BlockVariableRef"), "Value");
    EXPECT_EQ(Component(Variable(name), "AXIS_PTS_X"), kDDNoHandle);
  }
  EXPECT_THAT(ComponentNames("M"), ElementsAre("NO_AXIS_PTS_Y", "AXIS_PTS_Y", "FNC_VALUES"));
  EXPECT_THAT(QvDDDumpText(), Not(HasSubstr("_###_")));
}

TEST_F(ModuleEndTest, InputQuantitiesBecomeSourceSignals) {
  ASSERT_EQ(Import(Map("M", "RL_U16", "STD_AXIS N CM 3 0 100", "STD_AXIS M2 CM 5 0 100") +
                   Curve("C", "RL_U16", "STD_AXIS NO_INPUT_QUANTITY CM 3 0 100")),
            1);
  EXPECT_EQ(RefName(BlockVariable("M", "SourceSignal"), "VariableRef"), "N");
  EXPECT_EQ(RefName(BlockVariable("M", "SourceSignal(#2)"), "VariableRef"), "M2");
  ASSERT_NE(Block("C"), kDDNoHandle);
  EXPECT_EQ(BlockVariable("C", "SourceSignal"), kDDNoHandle);
  EXPECT_THAT(Messages(8444), IsEmpty());
}

TEST_F(ModuleEndTest, ReservedPartsBecomeNumberedComponentsWithTheirKeyword) {
  ASSERT_EQ(Import(Curve("C", "RL_RES", "STD_AXIS N CM 3 0 100")), 1);
  const DDHandle c = Variable("C");
  ASSERT_NE(c, kDDNoHandle);
  for (const char* name : {"RESERVED", "RESERVED__1"}) {
    SCOPED_TRACE(name);
    EXPECT_THAT(scaltest::Strings(Component(c, name), "Keywords"), ElementsAre("RESERVED"));
  }
}

// Own axes without BYTE_ORDER or DEPOSIT take the module's; with the module
// deposit DIFFERENCE every axis without DEPOSIT is refused (8433), a fixed
// one too: the module's deposit is the one rule for all its axes.
TEST_F(ModuleEndTest, OwnAxesTakeTheModuleByteOrderAndDeposit) {
  ASSERT_EQ(Import("/begin MOD_COMMON \"\" BYTE_ORDER MSB_FIRST /end MOD_COMMON\n" +
                   Curve("C", "RL_U16", "STD_AXIS N CM 3 0 100 MONOTONY MON_INCREASE")),
            1);
  const DDHandle x = Component(Variable("C"), "AXIS_PTS_X");
  EXPECT_EQ(Int32(x, "ByteOrder"), Int32(Variable("C"), "ByteOrder"));
  EXPECT_EQ(Int32(x, "Deposit"), 4 | 1);  // MON_INCREASE and the module's ABSOLUTE

  ASSERT_EQ(QvDDNew(), DD_OK);
  QvDDClearMessages();
  ASSERT_EQ(Import("/begin MOD_COMMON \"\" DEPOSIT DIFFERENCE /end MOD_COMMON\n" +
                   Curve("C", "RL_U16", "STD_AXIS N CM 3 0 100") +
                   Curve("D", "RL_U16", "STD_AXIS N CM 3 0 100 DEPOSIT ABSOLUTE") +
                   Curve("F", "RL_U16", "FIX_AXIS N CM 3 0 100 FIX_AXIS_PAR_DIST 0 5 3")),
            1);
  EXPECT_THAT(Messages(8433),
              ElementsAre(Msg{3, 8433, "C", "AXIS_PTS_X"}, Msg{3, 8433, "F", "AXIS_PTS_X"}));
  EXPECT_EQ(Variable("C"), kDDNoHandle);
  EXPECT_NE(Variable("D"), kDDNoHandle);
  EXPECT_EQ(Variable("F"), kDDNoHandle);
}

// Entries that cannot be completed, for what the file gives or for a
// dictionary call that fails at module end (`op` on the object named
// `object`), are reported and removed with their value block and symbol;
// the others stay.
TEST_F(ModuleEndTest, IncompleteCharacteristicsAreReportedAndRemoved) {
  const struct {
    std::string characteristic;
    Msg message;
    const char* op = nullptr;
    const char* object = nullptr;
  } cases[] = {
      {Value("V", "NoSuchLayout"), {3, 8448, "V", "NoSuchLayout"}},
      {Curve("V", "RL_U16", "STD_AXIS N NoCM 3 0 100"), {3, 8454, "V->AXIS_PTS_X", "NoCM"}},
      // A measurement is no shared axis.
      {Curve("V", "RL_U16", "COM_AXIS N CM 3 0 100 AXIS_PTS_REF N"), {3, 8449, "V", "N"}},
      {Map("V", "RL_U16", "STD_AXIS N CM 3 0 100", "COM_AXIS N CM 3 0 100 AXIS_PTS_REF Missing"),
       {3, 8450, "V", "Missing"}},
      {Curve("V", "RL_U16", "STD_AXIS N CM 0 0 100"), {3, 8456, "V", "X-axis"}},
      {"/begin MOD_COMMON \"\" ALIGNMENT_WORD 1 /end MOD_COMMON\n" +
           Layout("RL_AL", "FNC_VALUES 1 UWORD COLUMN_DIR DIRECT\nALIGNMENT_WORD 2") +
           Curve("V", "RL_AL", "STD_AXIS N CM 3 0 100"),
       {3, 8510, "V", "CURVE"}},
      // The typedef cannot be set: no placeholder-typed variable stays.
      {Value("V", "RL_U16"), {3, 8436, "V", "Type"}, "SetType", "V"},
      {Value("V", "RL_U16"), {3, 8436, "V", "Scaling"}, "SetScaling", "V"},
      {Curve("V", "RL_U16", "STD_AXIS N CM 3 0 100"),
       {3, 8436, "V->AXIS_PTS_X", "Scaling"},
       "SetScaling",
       "AXIS_PTS_X"},
      {Value("V", "RL_U16"), {3, 8436, "V", "ByteOrder"}, "SetByteOrder", "V"},
      {Value("V", "RL_U16"), {3, 8436, "V", "BitMask"}, "SetStartBit", "V"},
      {Value("V", "RL_U16"), {3, 8436, "V", "BitMask"}, "DeleteProperty", "V"},
      {Curve("V", "RL_U16", "STD_AXIS N CM 3 0 100"),
       {3, 8440, "V", "ByteOrder"},
       "SetByteOrder",
       "AXIS_PTS_X"},
      {Map("V", "RL_U16", "STD_AXIS N CM 3 0 100", "STD_AXIS N CM 3 0 100"),
       {3, 8443, "V", ""},
       "SetArrayWidth",
       "FNC_VALUES"},
      // A component that cannot be found: the module byte order is not
      // written on it, and (with a byte order of its own) its scaling is not
      // attached; both reported, not dropped silently.
      {Curve("V", "RL_U16", "STD_AXIS N CM 3 0 100"),
       {3, 8436, "V", "ByteOrder"},
       "GetChildByPath",
       "Components"},
      {"/begin CHARACTERISTIC V \"\" CURVE 0x200 RL_U16 0 CM 0 100 BYTE_ORDER MSB_LAST\n" +
           Axis("STD_AXIS N CM 3 0 100") + "/end CHARACTERISTIC\n",
       {3, 8436, "V->FNC_VALUES", "Scaling"},
       "GetChildByPath",
       "Components"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.characteristic + (c.op != nullptr ? c.op : ""));
    ASSERT_EQ(QvDDNew(), DD_OK);
    QvDDClearMessages();
    if (c.op != nullptr) QvDDFaultInjectByName(c.op, c.object, DD_ERR_OUT_OF_MEMORY);
    ASSERT_EQ(Import(c.characteristic + Value("Kept", "RL_U16")), 1);
    QvDDFaultClear();
    EXPECT_THAT(Messages(c.message.number), ElementsAre(c.message));
    EXPECT_EQ(Variable("V"), kDDNoHandle);
    EXPECT_EQ(Block("V"), kDDNoHandle);
    EXPECT_EQ(Symbol("V"), kDDNoHandle);
    EXPECT_NE(Variable("Kept"), kDDNoHandle);
    EXPECT_THAT(QvDDDumpText(), Not(HasSubstr("_###_")));
  }
}

// The shared axis step on its own, with the AXIS_PTS's value block and
// variable made by hand: the axis block variable refers to the table's
// "Value" block variable and to its variable.
class SharedAxisTest : public a2ltest::DictionaryTest {};

TEST_F(SharedAxisTest, AComAxisBlockVariableStandsForTheAxisPointTable) {
  const struct {
    const char* table;  // name of the block and variable made
    std::int32_t block_type;
    int axis_number;
    const char* fault;  // a call that fails, or null
    std::vector<Msg> messages;
  } cases[] = {
      {"Shared", 209, 1, nullptr, {}},
      {"Shared", 209, 2, nullptr, {}},
      {"Other", 209, 1, nullptr, {{3, 8449, "C", "Shared"}}},
      {"Other", 209, 2, nullptr, {{3, 8450, "C", "Shared"}}},
      // A measurement's value block is no shared axis.
      {"Shared", 200, 1, nullptr, {{3, 8449, "C", "Shared"}}},
      {"Shared", 209, 1, "SetBlockVariableRef", {{3, 8440, "C", "Reference to shared axis"}}},
      {"Shared", 209, 2, "SetVariableRef", {{3, 8441, "C", "Reference to shared axis"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.table << " " << c.block_type << " " << c.axis_number
                                      << " " << (c.fault ? c.fault : ""));
    ASSERT_EQ(QvDDNew(), DD_OK);
    QvDDClearMessages();
    ASSERT_EQ(a2ltest::BeginProjectAndModule("Engine"), 0);
    A2LModuleObjects& o = ModuleObjects();
    DDStatus status = DD_OK;
    QVCDDBlock table = o.model_view.AddBlockObject(c.table, &status, 0);
    ASSERT_EQ(table.SetBlockType(c.block_type), DD_OK);
    (void)table.AddBlockVariable("Value", &status, 0);
    (void)o.variables.AddVariableObject(c.table, &status, 0);
    QVCDDBlockVariable axis =
        o.model_view.AddBlockObject("C", &status, 0).AddBlockVariable("AXIS_PTS_X", &status, 0);
    ASSERT_TRUE(axis.IsValid());

    QVCASAP2VariableDescription entry;
    entry.name = "C";
    entry.object_type = kCharMap;
    auto description = std::make_shared<QVCASAP2AxisDescription>();
    description->attribute = kAxisCom;
    description->axis_pts_ref = "Shared";
    description->has_axis_pts_ref = true;
    entry.axis[c.axis_number - 1] = description;
    A2LCharacteristicWriter writer(Characteristics());
    if (c.fault != nullptr) QvDDFaultInject(c.fault, 0, DD_ERR_OUT_OF_MEMORY);
    const int result = writer.WriteAxisSettings(entry, c.axis_number, axis, kDDNoHandle);
    QvDDFaultClear();
    EXPECT_EQ(result, c.messages.empty() ? 0 : 1);
    EXPECT_EQ(a2ltest::MessagesNumbered(c.messages.empty() ? 8449 : c.messages[0].number),
              c.messages);
    if (!c.messages.empty()) continue;
    EXPECT_EQ(RefName(axis.GetHandle(), "VariableRef"), "Shared");
    EXPECT_EQ(RefName(axis.GetHandle(), "BlockVariableRef"), "Value");
  }
}

}  // namespace
}  // namespace chartest
