// Axis point tables through the real parser: what the keyword makes, what
// the module end completes, and what it removes with which message.
#include <gmock/gmock.h>

#include "characteristics_fixture.h"
#include "module_end_fixture.h"
#include "qvddapi/qvddhost.h"
#include "src/import_run.h"

using namespace qvddapi;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

namespace axistest {
namespace {

using chartest::Block;
using chartest::Component;
using chartest::RefName;
using chartest::Symbol;
using chartest::Variable;
using scaltest::Double;
using scaltest::Int32;
using scaltest::Messages;
using scaltest::Strings;
using scaltest::Text;

using AxisPtsImportTest = chartest::CharacteristicsTest;

// Layouts, a scaling and a measurement that the tables below refer to.
const char kCommon[] =
    "/begin COMPU_METHOD CM \"\" IDENTICAL \"%4.1\" \"\" /end COMPU_METHOD\n"
    "/begin RECORD_LAYOUT RL NO_AXIS_PTS_X 1 UBYTE AXIS_PTS_X 2 UWORD INDEX_INCR DIRECT\n"
    "/end RECORD_LAYOUT\n"
    "/begin RECORD_LAYOUT RL_FIX AXIS_PTS_X 1 SWORD INDEX_INCR DIRECT FIX_NO_AXIS_PTS_X 5\n"
    "/end RECORD_LAYOUT\n"
    "/begin RECORD_LAYOUT RL_RES RESERVED 1 BYTE AXIS_PTS_X 2 UWORD INDEX_INCR DIRECT\n"
    "  RESERVED 3 WORD /end RECORD_LAYOUT\n"
    "/begin MEASUREMENT N \"\" UWORD CM 1 100 0 1000 ECU_ADDRESS 0x100 /end MEASUREMENT\n";

// A property that cannot be read gives 0 rather than failing, so an unset Width compares as 0.
std::uint32_t UInt32(DDHandle object, const char* name) {
  std::uint32_t value = 0;
  return QVCDDObject(object).ReadUInt32ScalarFromDDK(name, &value) == DD_OK ? value : 0;
}

// A table with every optional keyword set, so each completed value can be traced to its source:
// address 0x2A00, input quantity N, layout RL, MaxDiff -2.5, scaling CM, 16 axis points, limits 0
// to 8000, and DEPOSIT, BYTE_ORDER, FORMAT and DISPLAY_IDENTIFIER of its own.
TEST_F(AxisPtsImportTest, TableIsMadeAndCompletedFromItsLayout) {
  ASSERT_EQ(ImportModule(std::string(kCommon) +
                         "/begin AXIS_PTS A \"speeds\" 0x2A00 N RL -2.5 CM 16 0 8000\n"
                         "  DEPOSIT ABSOLUTE BYTE_ORDER MSB_FIRST READ_ONLY FORMAT \"%5.2\"\n"
                         "  DISPLAY_IDENTIFIER a_disp\n"
                         "/end AXIS_PTS\n"),
            1);
  const DDHandle variable = Variable("A");
  ASSERT_NE(variable, kDDNoHandle);
  EXPECT_EQ(RefName(variable, "Type"), "RL");
  EXPECT_EQ(Text(variable, "Description"), "speeds");
  // The address is kept as lowercase hex text without a prefix: 0x2A00 becomes "2a00", on both the
  // variable and its symbol.
  EXPECT_EQ(Text(variable, "Address"), "2a00");
  EXPECT_EQ(Text(Symbol("A"), "Address"), "2a00");
  // Block type 209 marks the value block of an axis point table; the corpus test finds tables by
  // this number.
  EXPECT_EQ(Int32(Block("A"), "BlockType"), 209);
  const DDHandle components = QVCDDObject(variable).GetChildByPath("Components", 1).GetHandle();
  // The components follow RL's order, so the count part NO_AXIS_PTS_X, added at module end, comes
  // before the axis part.
  EXPECT_THAT(ChildNames(components), ElementsAre("NO_AXIS_PTS_X", "AXIS_PTS_X"));
  const DDHandle axis = Component(variable, "AXIS_PTS_X");
  EXPECT_EQ(RefName(axis, "Type"), "UWORD");
  EXPECT_EQ(RefName(axis, "Class"), "DISP");
  EXPECT_EQ(RefName(axis, "Scaling"), "CM");
  // The width is the table's maximum number of axis points, 16 here.
  EXPECT_EQ(UInt32(axis, "Width"), 16u);
  EXPECT_EQ(Int32(axis, "Deposit"), 1);
  // The component takes the byte order that BYTE_ORDER set on the variable.
  EXPECT_EQ(Int32(axis, "ByteOrder"), Int32(variable, "ByteOrder"));
  // MaxDiff is written as -2.5 and expected as 2.5.
  EXPECT_EQ(Double(axis, "MaxDiff"), 2.5);
  EXPECT_EQ(Double(axis, "ExtendedMax"), 8000.0);
  // FORMAT "%5.2" gains a trailing "f".
  EXPECT_EQ(Text(axis, "Format"), "%5.2f");
  EXPECT_EQ(Text(axis, "DisplayIdentifier"), "a_disp");
  // The keywords come from the layout's AXIS_PTS_X entry: the part name, STD_AXIS, then the index
  // mode INDEX_INCR.
  EXPECT_THAT(Strings(axis, "Keywords"), ElementsAre("AXIS_PTS_X", "STD_AXIS", "INDEX_INCR"));
  // The block variables are not in layout order: Value, then the axis part before the count part,
  // then SourceSignal, which is there because an input quantity (N) is named.
  EXPECT_THAT(ChildNames(Block("A")),
              ElementsAre("Value", "AXIS_PTS_X", "NO_AXIS_PTS_X", "SourceSignal"));
  EXPECT_EQ(RefName(Child(Block("A"), "SourceSignal"), "VariableRef"), "N");
  // A fully given table raises none of the messages that report or remove a table.
  for (int number : {8421, 8430, 8436, 8437, 8444, 8459, 8460, 8461, 8462, 8463, 8550, 8554})
    EXPECT_THAT(Messages(number), IsEmpty()) << number;
}

TEST_F(AxisPtsImportTest, KeywordsAreReportedOrKeepTheTableFromBeingMade) {
  const struct {
    const char* keywords;
    bool made;
    // The quoted keyword keeps its value only for DEPOSIT, as "DEPOSIT DIFFERENCE"; the others are
    // named alone.
    std::string report;  // text1 of 8421
    // text2 of 8421; "No variable created." goes with made == false, "The keyword is ignored."
    // with made == true.
    const char* reason;
  } cases[] = {
      {"GUARD_RAILS", false, "AXIS_PTS 'T': keyword 'GUARD_RAILS'", "No variable created."},
      {"DEPOSIT DIFFERENCE", false, "AXIS_PTS 'T': keyword 'DEPOSIT DIFFERENCE'",
       "No variable created."},
      {"REF_MEMORY_SEGMENT Seg", true, "AXIS_PTS 'T': keyword 'REF_MEMORY_SEGMENT'",
       "The keyword is ignored."},
      {"ECU_ADDRESS_EXTENSION 2", true, "AXIS_PTS 'T': keyword 'ECU_ADDRESS_EXTENSION'",
       "The keyword is ignored."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keywords);
    // A fresh dictionary and message list per case, so a block or 8421 left by an earlier case
    // cannot count.
    ASSERT_EQ(QvDDNew(), DD_OK);
    QvDDClearMessages();
    EXPECT_EQ(ImportModule(std::string(kCommon) + "/begin AXIS_PTS T \"\" 0 N RL 0 CM 4 0 1 " +
                           c.keywords + " /end AXIS_PTS\n"),
              1);
    // Each keyword gives exactly one 8421, whether the table is then made or not.
    EXPECT_THAT(Messages(8421), ElementsAre(Msg{3, 8421, c.report, c.reason}));
    EXPECT_EQ(Block("T") != kDDNoHandle, c.made);
  }
}

// One import with tables that each end one way at module end.
TEST_F(AxisPtsImportTest, ModuleEndCompletesOrRemovesEachTable) {
  // Each table differs from a plain one in one point: an unknown layout (Gone), an unknown scaling
  // (CMx), a layout with a fixed point count, zero axis points, a layout with two RESERVED parts,
  // no input quantity, an unknown input quantity (Nx), and a name (N) already taken by the
  // measurement.
  ASSERT_EQ(ImportModule(std::string(kCommon) +
                         "/begin AXIS_PTS NoLayout \"\" 0 N Gone 0 CM 4 0 1 /end AXIS_PTS\n"
                         "/begin AXIS_PTS NoScaling \"\" 0 N RL 0 CMx 4 0 1 /end AXIS_PTS\n"
                         "/begin AXIS_PTS Fixed \"\" 0 N RL_FIX 0 CM 16 0 1 /end AXIS_PTS\n"
                         "/begin AXIS_PTS NoPoints \"\" 0 N RL 0 CM 0 0 1 /end AXIS_PTS\n"
                         "/begin AXIS_PTS Reserved \"\" 0 N RL_RES 0 CM 4 0 1 /end AXIS_PTS\n"
                         "/begin AXIS_PTS NoInput \"\" 0 NO_INPUT_QUANTITY RL 0 CM 4 0 1\n"
                         "/end AXIS_PTS\n"
                         "/begin AXIS_PTS MissingInput \"\" 0 Nx RL 0 CM 4 0 1 /end AXIS_PTS\n"
                         "/begin AXIS_PTS N \"\" 0 N RL 0 CM 4 0 1 /end AXIS_PTS\n"),
            1);
  const struct {
    const char* name;
    bool kept;
    // Width of AXIS_PTS_X; 0 where the table is removed and the value is not checked.
    std::uint32_t width;
    std::vector<std::string> components;
    std::vector<std::string> block_variables;
  } cases[] = {
      {"NoLayout", false, 0, {}, {}},
      {"NoScaling", false, 0, {}, {}},
      {"Fixed", true, 5, {"AXIS_PTS_X"}, {"Value", "AXIS_PTS_X", "SourceSignal"}},
      {"NoPoints", false, 0, {}, {}},
      {"Reserved",
       true,
       4,
       {"RESERVED", "AXIS_PTS_X", "RESERVED__1"},
       {"Value", "AXIS_PTS_X", "RESERVED", "RESERVED__1", "SourceSignal"}},
      {"NoInput",
       true,
       4,
       {"NO_AXIS_PTS_X", "AXIS_PTS_X"},
       {"Value", "AXIS_PTS_X", "NO_AXIS_PTS_X"}},
      {"MissingInput",
       true,
       4,
       {"NO_AXIS_PTS_X", "AXIS_PTS_X"},
       {"Value", "AXIS_PTS_X", "NO_AXIS_PTS_X"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const DDHandle variable = Variable(c.name);
    EXPECT_EQ(variable != kDDNoHandle, c.kept);
    EXPECT_EQ(Block(c.name) != kDDNoHandle, c.kept);
    EXPECT_EQ(Symbol(c.name) != kDDNoHandle, c.kept);
    // A removed table must leave no variable, block or symbol behind, so there is nothing more to
    // check.
    if (!c.kept) continue;
    const DDHandle components = QVCDDObject(variable).GetChildByPath("Components", 1).GetHandle();
    EXPECT_THAT(ChildNames(components), ::testing::ElementsAreArray(c.components));
    // The width is the maximum number of points (4) unless the layout fixes it: RL_FIX's
    // FIX_NO_AXIS_PTS_X 5 gives Fixed 5 although it asks for 16.
    EXPECT_EQ(UInt32(Component(variable, "AXIS_PTS_X"), "Width"), c.width);
    // Fixed has no NO_AXIS_PTS_X because RL_FIX has no count part; NoInput and MissingInput get no
    // SourceSignal.
    EXPECT_THAT(ChildNames(Block(c.name)), ::testing::ElementsAreArray(c.block_variables));
  }
  // The layout's second RESERVED is renamed RESERVED__1 to keep names unique, but its keywords
  // still say RESERVED.
  EXPECT_THAT(Strings(Component(Variable("Reserved"), "RESERVED__1"), "Keywords"),
              ElementsAre("RESERVED"));
  // 8462 names the table and the layout it lacks.
  EXPECT_THAT(Messages(8462), ElementsAre(Msg{3, 8462, "NoLayout", "Gone"}));
  EXPECT_THAT(Messages(8459), ElementsAre(Msg{3, 8459, "NoScaling", "CMx"}));
  // Zero axis points removes the table; text2 is empty.
  EXPECT_THAT(Messages(8463), ElementsAre(Msg{3, 8463, "NoPoints", ""}));
  // An unknown input quantity is reported with 8444 but, unlike the other faults here, the table
  // is kept.
  EXPECT_THAT(Messages(8444), ElementsAre(Msg{3, 8444, "MissingInput", "Nx"}));
  // The table named N clashes with MEASUREMENT N; 8430 gives the kind in text1 and the name in
  // text2.
  EXPECT_THAT(Messages(8430), ElementsAre(Msg{3, 8430, "AXIS_PTS", "N"}));
  EXPECT_THAT(QvDDDumpText(), Not(HasSubstr("_###_")));
}

// MOD_COMMON's settings reach the tables without their own.
TEST_F(AxisPtsImportTest, ModuleByteOrderAndDeposit) {
  // Own sets its deposit mode; Module relies on MOD_COMMON for both deposit mode and byte order.
  const std::string tables =
      "/begin AXIS_PTS Own \"\" 0 N RL 0 CM 4 0 1 DEPOSIT ABSOLUTE /end AXIS_PTS\n"
      "/begin AXIS_PTS Module \"\" 0 N RL 0 CM 4 0 1 /end AXIS_PTS\n";
  ASSERT_EQ(ImportModule("/begin MOD_COMMON \"\" BYTE_ORDER MSB_FIRST DEPOSIT ABSOLUTE\n"
                         "/end MOD_COMMON\n" +
                         std::string(kCommon) + tables),
            1);
  const DDHandle module_table = Variable("Module");
  const std::int32_t module_order = Int32(module_table, "ByteOrder");
  // -1 stands for no byte order, so this shows MOD_COMMON's BYTE_ORDER reached a table that sets
  // none.
  EXPECT_NE(module_order, -1);
  EXPECT_EQ(Int32(Component(module_table, "AXIS_PTS_X"), "ByteOrder"), module_order);
  // The count part added at module end gets the module byte order too, not only the part made by
  // the keyword.
  EXPECT_EQ(Int32(Component(module_table, "NO_AXIS_PTS_X"), "ByteOrder"), module_order);
  // MOD_COMMON's DEPOSIT ABSOLUTE shows as 1, as a table's own DEPOSIT ABSOLUTE does.
  EXPECT_EQ(Int32(Component(module_table, "AXIS_PTS_X"), "Deposit"), 1);

  ASSERT_EQ(QvDDNew(), DD_OK);
  QvDDClearMessages();
  // Second run: the module's deposit mode is DIFFERENCE, which a table's own DEPOSIT keyword also
  // refuses.
  ASSERT_EQ(ImportModule("/begin MOD_COMMON \"\" DEPOSIT DIFFERENCE /end MOD_COMMON\n" +
                         std::string(kCommon) + tables),
            1);
  EXPECT_NE(Variable("Own"), kDDNoHandle);
  // Own keeps its own ABSOLUTE and stays; Module inherits DIFFERENCE and is removed with 8465.
  EXPECT_EQ(Variable("Module"), kDDNoHandle);
  EXPECT_THAT(Messages(8465), ElementsAre(Msg{3, 8465, "Module", ""}));
  EXPECT_THAT(QvDDDumpText(), Not(HasSubstr("_###_")));
}

// The example file's shared axis is made and completed, so the FUNCTION that
// names it finds its value block.
TEST_F(AxisPtsImportTest, ExampleFilesSharedAxis) {
  a2ltest::Parameters p;
  p.File8(std::string(QV_SOURCE_DIR) + "/examples/engine.a2l");
  // Only a result of 2 fails here.
  ASSERT_NE(RunImport(p.count(), p.data()), 2);
  const DDHandle axis = Variable("SpeedAxis");
  ASSERT_NE(axis, kDDNoHandle);
  EXPECT_EQ(RefName(axis, "Type"), "RL_AXIS_UWORD");
  EXPECT_EQ(RefName(Component(axis, "AXIS_PTS_X"), "Scaling"), "CM_RPM");
  EXPECT_EQ(RefName(Child(Block("SpeedAxis"), "SourceSignal"), "VariableRef"), "EngineSpeed");
  // No 8557 message may name SpeedAxis.
  for (const Msg& m : Messages(8557)) EXPECT_NE(m.text2, "SpeedAxis");
  EXPECT_THAT(QvDDDumpText(), Not(HasSubstr("_###_")));
}

}  // namespace
}  // namespace axistest
