// What a CHARACTERISTIC makes, through the real parser: scalars with their
// properties, curves and maps with symbol, components and fixed axis points,
// COM_AXIS placeholders, and the characteristics that are refused.
#include <gmock/gmock.h>

#include "characteristics_fixture.h"
#include "qvddapi/qvddhost.h"

using namespace qvddapi;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

namespace chartest {
namespace {

// A CURVE "C" with one AXIS_DESCR whose body is `axis`.
std::string Curve(const std::string& axis) {
  // Wraps the axis body in a CURVE named C with record layout RL. Each test that uses it then
  // reads the AXIS_PTS_X component of variable C.
  return "/begin CHARACTERISTIC C \"curve\" CURVE 0x2000 RL 0 CM 0 10\n"
         "  /begin AXIS_DESCR " +
         axis + "\n  /end AXIS_DESCR\n/end CHARACTERISTIC\n";
}

// Values are derived as follows. The address 0x1A2B0 is written as lowercase hex without a prefix
// ("1a2b0"). FORMAT "%8.3" gains an "f". MAXDIFF -0.5 is stored as 0.5. Limits given as 100 and
// -10 come out as Min -10 and Max 100. V is a VALUE and gets BlockType 203; B is a VAL_BLK with no
// NUMBER, so it has no Width and gets BlockType 204.
TEST_F(CharacteristicsTest, AValueGetsItsPropertiesTypeAndValueBlock) {
  ASSERT_EQ(
      ImportWithLayout("/begin CHARACTERISTIC V \"a value\" VALUE 0x1A2B0 RL -0.5 CM 100 -10\n"
                       "  NUMBER 8 FORMAT \"%8.3\" EXTENDED_LIMITS -20 200 BIT_MASK 0\n"
                       "  DISPLAY_IDENTIFIER v_disp\n"
                       "/end CHARACTERISTIC\n"
                       "/begin CHARACTERISTIC B \"\" VAL_BLK 0x10 RL 0 CM 0 1 READ_ONLY\n"
                       "/end CHARACTERISTIC\n"),
      1);
  const DDHandle v = Variable("V");
  ASSERT_NE(v, kDDNoHandle);
  EXPECT_EQ(RefName(v, "Type"), "RL");  // the record layout's typedef, at module end
  EXPECT_EQ(Uint32(v, "Width"), 8);
  EXPECT_EQ(Text(v, "Address"), "1a2b0");
  EXPECT_EQ(Text(v, "Description"), "a value");
  EXPECT_EQ(Text(v, "DisplayIdentifier"), "v_disp");
  EXPECT_EQ(Text(v, "Format"), "%8.3f");
  EXPECT_EQ(RefName(v, "Class"), "CAL");
  EXPECT_EQ(Double(v, "Min"), -10);
  EXPECT_EQ(Double(v, "Max"), 100);
  EXPECT_EQ(Double(v, "ExtendedMin"), -20);
  EXPECT_EQ(Double(v, "MaxDiff"), 0.5);
  EXPECT_EQ(Int32(Block("V"), "BlockType"), 203);
  EXPECT_EQ(Symbol("V"), kDDNoHandle);
  const DDHandle b = Variable("B");
  EXPECT_FALSE(Has(b, "Width"));
  EXPECT_EQ(RefName(b, "Class"), "CALMESS");
  EXPECT_EQ(Int32(Block("B"), "BlockType"), 204);
  // No property of either characteristic may be refused; that includes BIT_MASK 0.
  EXPECT_THAT(Messages(8436), IsEmpty());
}

// NUMBER 0 or less is no width: reported, the value is still made.
TEST_F(CharacteristicsTest, ANumberOfZeroOrLessIsReportedNotWrapped) {
  // A fresh dictionary for each number lets V be created again; otherwise the second pass would
  // hit a taken name.
  for (const char* number : {"0", "-3"}) {
    SCOPED_TRACE(number);
    ASSERT_EQ(QvDDNew(), DD_OK);
    QvDDClearMessages();
    ASSERT_EQ(ImportWithLayout(std::string("/begin CHARACTERISTIC V \"\" ASCII 0x10 RL 0 CM 0 1 "
                                           "NUMBER ") +
                               number + " /end CHARACTERISTIC\n"),
              1);
    EXPECT_THAT(Messages(8436), ElementsAre(Msg{3, 8436, "V", "Width"}));
    ASSERT_NE(Variable("V"), kDDNoHandle);
    EXPECT_FALSE(Has(Variable("V"), "Width"));
    // The ASCII value is still made, with BlockType 205, even though its Width was refused.
    EXPECT_EQ(Int32(Block("V"), "BlockType"), 205);
  }
}

// AXIS_PTS_X comes from the STD_AXIS: width 3, Max 6000, MaxGrad 2.5. AXIS_PTS_Y comes from
// FIX_AXIS_PAR_DIST 0 5 2. Its array is rows 1, columns 2, then the points 0 and 5. The symbol
// gets the same address as the variable.
TEST_F(CharacteristicsTest, AMapIsAStructureWithSymbolAndComponents) {
  ASSERT_EQ(ImportWithLayout("/begin CHARACTERISTIC M \"map\" MAP 0xABC RL 0 CM 0 10\n"
                             "  /begin AXIS_DESCR STD_AXIS N CM 3 0 6000 MAX_GRAD 2.5\n"
                             "    MONOTONY MON_DECREASE DEPOSIT ABSOLUTE /end AXIS_DESCR\n"
                             "  /begin AXIS_DESCR FIX_AXIS NO_INPUT_QUANTITY CM 2 -1 1 READ_ONLY\n"
                             "    FIX_AXIS_PAR_DIST 0 5 2 /end AXIS_DESCR\n"
                             "/end CHARACTERISTIC\n"),
            1);
  const DDHandle m = Variable("M");
  ASSERT_NE(m, kDDNoHandle);
  EXPECT_EQ(RefName(m, "Type"), "RL");
  EXPECT_EQ(Text(m, "Address"), "abc");
  EXPECT_EQ(Text(Symbol("M"), "Address"), "abc");
  EXPECT_EQ(Int32(Block("M"), "BlockType"), 207);
  const DDHandle fnc = Component(m, "FNC_VALUES");
  EXPECT_EQ(RefName(fnc, "Type"), "FLOAT64_IEEE");  // the layout's part
  EXPECT_EQ(RefName(fnc, "Class"), "CAL");
  const DDHandle x = Component(m, "AXIS_PTS_X");
  EXPECT_EQ(Text(x, "Description"), "Axis points");
  EXPECT_EQ(RefName(x, "Class"), "CAL");
  EXPECT_EQ(Uint32(x, "Width"), 3);
  EXPECT_EQ(Double(x, "Max"), 6000);
  EXPECT_EQ(Double(x, "MaxGrad"), 2.5);
  EXPECT_EQ(Int32(x, "Deposit"), 9);  // MON_DECREASE 8 + ABSOLUTE 1
  const DDHandle y = Component(m, "AXIS_PTS_Y");
  EXPECT_EQ(RefName(y, "Class"), "DISP");  // fixed axis values
  EXPECT_EQ(Int32(y, "Deposit"), 1);       // no DEPOSIT: the module's ABSOLUTE at module end
  EXPECT_THAT(Array(y, "Value"), ElementsAre(1, 2, 0, 5));
}

// Each case traces as follows. PAR_DIST 0 5 4 gives 0, 5, 10, 15. FIX_AXIS_PAR 10 2 3 steps by 2^2
// = 4 and gives 10, 14, 18. FIX_AXIS_PAR 0 -1 3 steps by 2^-1 = 0.5 and gives 0, 0.5, 1. A
// PAR_LIST is taken as written. Each array starts with 1 row and the point count.
TEST_F(CharacteristicsTest, FixedAxesGetTheirPoints) {
  const struct {
    const char* axis;
    std::vector<double> points;  // rows, cols, values
  } cases[] = {
      {"FIX_AXIS NO_INPUT_QUANTITY CM 4 0 100 FIX_AXIS_PAR_DIST 0 5 4", {1, 4, 0, 5, 10, 15}},
      {"FIX_AXIS NO_INPUT_QUANTITY CM 3 0 100 FIX_AXIS_PAR 10 2 3", {1, 3, 10, 14, 18}},
      {"FIX_AXIS NO_INPUT_QUANTITY CM 3 0 100 FIX_AXIS_PAR 0 -1 3", {1, 3, 0, 0.5, 1}},
      {"FIX_AXIS NO_INPUT_QUANTITY CM 2 0 9 /begin FIX_AXIS_PAR_LIST 1.5 2.5 /end "
       "FIX_AXIS_PAR_LIST",
       {1, 2, 1.5, 2.5}},
      // Offset + i * distance past the signed 32-bit range wraps as on the ECU.
      {"FIX_AXIS NO_INPUT_QUANTITY CM 2 0 9 FIX_AXIS_PAR_DIST 2147483647 1 2",
       {1, 2, 2147483647.0, -2147483648.0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.axis);
    // Every case names its curve C, so each needs a new dictionary.
    ASSERT_EQ(QvDDNew(), DD_OK);
    QvDDClearMessages();
    ASSERT_EQ(ImportWithLayout(Curve(c.axis)), 1);
    const DDHandle x = Component(Variable("C"), "AXIS_PTS_X");
    EXPECT_THAT(Array(x, "Value"), ElementsAreArray(c.points));
    // The fixed axis component is typed with the dummy, not with a layout part as FNC_VALUES is.
    EXPECT_EQ(RefName(x, "Type"), "Float64_Dummy");
    EXPECT_EQ(Int32(Block("C"), "BlockType"), 206);
    EXPECT_THAT(Messages(8432), IsEmpty());
    EXPECT_THAT(Messages(8440), IsEmpty());
  }
}

TEST_F(CharacteristicsTest, AFixedAxisWithoutParametersCountsFromZero) {
  // With no parameters, the four points (from "CM 4") count 0, 1, 2, 3, and 8432 is reported.
  ASSERT_EQ(ImportWithLayout(Curve("FIX_AXIS NO_INPUT_QUANTITY CM 4 0 100")), 1);
  EXPECT_THAT(Messages(8432), ElementsAre(Msg{3, 8432, "C", "AXIS_PTS_X"}));
  EXPECT_THAT(Array(Component(Variable("C"), "AXIS_PTS_X"), "Value"),
              ElementsAre(1, 4, 0, 1, 2, 3));
}

// FIX_AXIS_PAR comes first, as in the stored axis description; the other
// keyword is reported and not used.
TEST_F(CharacteristicsTest, OfTwoFixedAxisKeywordsTheFirstWinsAndTheOtherIsReported) {
  // FIX_AXIS_PAR is written second but is used: 10, 14, 18. PAR_DIST 0 5 3 would have given 0, 5,
  // 10.
  ASSERT_EQ(ImportWithLayout(Curve("FIX_AXIS NO_INPUT_QUANTITY CM 3 0 100 "
                                   "FIX_AXIS_PAR_DIST 0 5 3 FIX_AXIS_PAR 10 2 3")),
            1);
  EXPECT_THAT(Array(Component(Variable("C"), "AXIS_PTS_X"), "Value"),
              ElementsAre(1, 3, 10, 14, 18));
  EXPECT_THAT(Messages(8421),
              ElementsAre(Msg{3, 8421, "CHARACTERISTIC 'C': keyword 'FIX_AXIS_PAR_DIST'",
                              "The keyword is ignored."}));
}

// More points than the axis may hold, or none, are refused before anything
// is allocated; the curve is deleted.
TEST_F(CharacteristicsTest, AFixedAxisPointCountOutsideTheMaximumDropsTheCurve) {
  // The three point counts are 3 against a maximum of 2, then 0, then 2000000000. Each is reported
  // with 8440, the variable is reported deleted with 8554, and neither the variable nor the symbol
  // remains.
  for (const char* axis : {"FIX_AXIS NO_INPUT_QUANTITY CM 2 0 100 FIX_AXIS_PAR_DIST 0 1 3",
                           "FIX_AXIS NO_INPUT_QUANTITY CM 2 0 100 FIX_AXIS_PAR 0 1 0",
                           "FIX_AXIS NO_INPUT_QUANTITY CM 2 0 100 FIX_AXIS_PAR 0 1 2000000000"}) {
    SCOPED_TRACE(axis);
    ASSERT_EQ(QvDDNew(), DD_OK);
    QvDDClearMessages();
    ASSERT_EQ(ImportWithLayout(Curve(axis)), 1);
    EXPECT_THAT(Messages(8440), ElementsAre(Msg{3, 8440, "C", "Type or Value (FIX_AXIS case)"}));
    EXPECT_THAT(Messages(8554),
                ElementsAre(Msg{3, 8554, "Variable object corresponding to CHARACTERISTIC ", "C"}));
    EXPECT_EQ(Variable("C"), kDDNoHandle);
    EXPECT_EQ(Symbol("C"), kDDNoHandle);
  }
}

// The COM_AXIS component is a placeholder that the module end deletes; a
// COM_AXIS naming no axis point table removes the curve with it.
TEST_F(CharacteristicsTest, AComAxisWithoutItsAxisPointTableIsRemovedWithItsPlaceholder) {
  // No AXIS_PTS "Shared" exists, so 8449 names it. The variable, block and symbol all go, no
  // AXIS_PTS_X variable is left anywhere, and no "_###_" object survives.
  ASSERT_EQ(ImportWithLayout(Curve("COM_AXIS N CM 4 0 100 AXIS_PTS_REF Shared")), 1);
  EXPECT_THAT(Messages(8449), ElementsAre(Msg{3, 8449, "C", "Shared"}));
  EXPECT_THAT(Messages(8440), IsEmpty());
  EXPECT_EQ(Variable("C"), kDDNoHandle);
  EXPECT_EQ(Block("C"), kDDNoHandle);
  EXPECT_EQ(Symbol("C"), kDDNoHandle);
  EXPECT_EQ(Find(kDDRootHandle, DDKind::Variable, "AXIS_PTS_X"), kDDNoHandle);
  EXPECT_THAT(QvDDDumpText(), Not(HasSubstr("_###_")));
}

// A STD_AXIS without points: the objects were made, the entry is dropped and
// the module end deletes them.
TEST_F(CharacteristicsTest, AStdAxisWithoutPointsIsReportedAndDeleted) {
  // Zero points are reported twice: 8456 for the X axis and 8440 for the Width. The module end
  // then deletes everything made.
  ASSERT_EQ(ImportWithLayout(Curve("STD_AXIS N CM 0 0 100")), 1);
  EXPECT_THAT(Messages(8456), ElementsAre(Msg{3, 8456, "C", "X-axis"}));
  EXPECT_THAT(Messages(8440), ElementsAre(Msg{3, 8440, "C", "Width"}));
  EXPECT_EQ(Variable("C"), kDDNoHandle);
  EXPECT_EQ(Block("C"), kDDNoHandle);
  EXPECT_EQ(Symbol("C"), kDDNoHandle);
  EXPECT_THAT(QvDDDumpText(), Not(HasSubstr("_###_")));
}

// The refusals are as follows. CUBOID, CUBE_4, an unknown keyword, RES_AXIS and DEPOSIT DIFFERENCE
// are reported with 8421. Too few axes for a CURVE or MAP gives 8426; too many for a CURVE gives
// 8431. The import itself still returns 1.
TEST_F(CharacteristicsTest, WhatTheDictionaryCannotHoldIsReportedAndNotCreated) {
  const std::string std_axis = "/begin AXIS_DESCR STD_AXIS N CM 4 0 1 /end AXIS_DESCR\n";
  const struct {
    std::string text;
    Msg message;
  } cases[] = {
      {"/begin CHARACTERISTIC K \"\" CUBOID 0 RL 0 CM 0 1\n" + std_axis + std_axis + std_axis +
           "/end CHARACTERISTIC",
       {3, 8421, "CHARACTERISTIC 'K': keyword 'CUBOID'", "No variable created."}},
      {"/begin CHARACTERISTIC K \"\" CUBE_4 0 RL 0 CM 0 1\n" + std_axis + std_axis + std_axis +
           std_axis + "/end CHARACTERISTIC",
       {3, 8421, "CHARACTERISTIC 'K': keyword 'CUBE_4'", "No variable created."}},
      {"/begin CHARACTERISTIC K \"\" VALUE 0 RL 0 CM 0 1 GUARD_RAILS /end CHARACTERISTIC",
       {3, 8421, "CHARACTERISTIC 'K': keyword 'GUARD_RAILS'", "No variable created."}},
      {"/begin CHARACTERISTIC K \"\" CURVE 0 RL 0 CM 0 1 /end CHARACTERISTIC", {3, 8426, "K", ""}},
      {"/begin CHARACTERISTIC K \"\" MAP 0 RL 0 CM 0 1\n" + std_axis + "/end CHARACTERISTIC",
       {3, 8426, "K", ""}},
      {"/begin CHARACTERISTIC K \"\" CURVE 0 RL 0 CM 0 1\n" + std_axis + std_axis +
           "/end CHARACTERISTIC",
       {3, 8431, "K", ""}},
      {"/begin CHARACTERISTIC K \"\" MAP 0 RL 0 CM 0 1\n" + std_axis +
           "/begin AXIS_DESCR RES_AXIS N CM 4 0 1 AXIS_PTS_REF R /end AXIS_DESCR\n"
           "/end CHARACTERISTIC",
       {3, 8421, "CHARACTERISTIC 'K': keyword 'RES_AXIS'", "No variable created."}},
      {"/begin CHARACTERISTIC K \"\" CURVE 0 RL 0 CM 0 1\n"
       "/begin AXIS_DESCR STD_AXIS N CM 4 0 1 DEPOSIT DIFFERENCE /end AXIS_DESCR\n"
       "/end CHARACTERISTIC",
       {3, 8421, "CHARACTERISTIC 'K': keyword 'DEPOSIT DIFFERENCE'", "No variable created."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_EQ(QvDDNew(), DD_OK);
    QvDDClearMessages();
    ASSERT_EQ(ImportWithLayout(c.text), 1);
    // Only messages with the case's number are compared, so other numbers may appear as well.
    EXPECT_THAT(Messages(c.message.number), ElementsAre(c.message));
    EXPECT_EQ(Variable("K"), kDDNoHandle);
  }
}

TEST_F(CharacteristicsTest, ATakenVariableNameIsReported) {
  ASSERT_EQ(ImportWithLayout("/begin CHARACTERISTIC V \"first\" VALUE 0 RL 0 CM 0 1 /end "
                             "CHARACTERISTIC\n"
                             "/begin CHARACTERISTIC V \"second\" VALUE 0 RL 0 CM 0 1 /end "
                             "CHARACTERISTIC\n"),
            1);
  // The second V is reported with 8430 and not made. The first V keeps its description.
  EXPECT_THAT(Messages(8430), ElementsAre(Msg{3, 8430, "CHARACTERISTIC", "V"}));
  EXPECT_EQ(Text(Variable("V"), "Description"), "first");
}

}  // namespace
}  // namespace chartest
