// Properties and objects the data dictionary refuses, through the real
// parser: a warning keeps the characteristic, an error deletes its variable
// (8554) and a failure after the objects were made hands them to the module
// end; in no case does an object named "_###_" or a placeholder survive, and
// the next characteristic is made.
#include <gmock/gmock.h>

#include "characteristics_fixture.h"
#include "qvddapi/qvddfault.h"
#include "qvddapi/qvddhost.h"

using namespace qvddapi;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

namespace chartest {
namespace {

const char kModule[] =
    "/begin CHARACTERISTIC V \"v\" VALUE 0x10 RL 1 CM 0 1 FORMAT \"%4.1\"\n"
    "  MAX_REFRESH 3 10 /end CHARACTERISTIC\n"
    "/begin CHARACTERISTIC M \"m\" MAP 0x20 RL 0 CM 0 1\n"
    "  /begin AXIS_DESCR STD_AXIS N CM 3 0 6 MAX_GRAD 1 BYTE_ORDER MSB_FIRST /end AXIS_DESCR\n"
    "  /begin AXIS_DESCR FIX_AXIS N CM 2 0 6 FIX_AXIS_PAR 0 1 2 /end AXIS_DESCR\n"
    "/end CHARACTERISTIC\n"
    "/begin CHARACTERISTIC Next \"\" VALUE 0x30 RL 0 CM 0 1 /end CHARACTERISTIC\n";

TEST_F(CharacteristicsTest, ARefusedPropertyOrObjectIsReported) {
  const char* const kVar = "Variable object corresponding to CHARACTERISTIC ";
  const struct {
    const char* op;
    const char* object;
    Msg message;
    bool kept;  // the characteristic's variable exists after the import
    // "Next" exists after the import: not when the fault also refuses the
    // record layout it names.
    bool next_kept = true;
  } cases[] = {
      {"Create", "V", {3, 8550, kVar, "V"}, false},
      {"AddSymbolObject", "M", {3, 8550, "Symbol object corresponding to Variable ", "M"}, false},
      {"AddBlockObject",
       "V",
       {3, 8550, "Block(View) object corresponding to CHARACTERISTIC ", "V"},
       false},
      {"SetDescription", "V", {3, 8436, "V", "Description"}, true},
      {"SetClass", "V", {3, 8436, "V", "Class"}, false},
      {"SetMin", "V", {3, 8436, "V", "Min/Max"}, false},
      {"SetExtendedMin", "V", {3, 8436, "V", "ExtendedMin/Max"}, true},
      {"SetMaxDiff", "V", {3, 8436, "V", "MaxDiff"}, false},
      {"SetFormat", "V", {3, 8436, "V", "Format"}, false},
      {"SetMaxRefreshRate", "V", {3, 8436, "V", "MaxRefreshRate"}, true},
      {"SetAddress", "M", {3, 8436, "M", "Address"}, false},
      {"AddComponents", "M", {3, 8437, "M", ""}, false},
      {"AddComponent", "FNC_VALUES", {3, 8438, "M", "FNC_VALUES"}, false, false},
      {"AddComponent", "AXIS_PTS_Y", {3, 8438, "M", "AXIS_PTS_Y"}, false},
      {"SetType", "AXIS_PTS_X", {3, 8438, "M", "AXIS_PTS_X"}, false},
      {"SetMaxGrad", "AXIS_PTS_X", {3, 8440, "M", "MaxGrad"}, true},
      {"SetByteOrder", "AXIS_PTS_X", {3, 8440, "M", "ByteOrder"}, false},
      {"SetValue", "AXIS_PTS_Y", {3, 8441, "M", "Type or Value (FIX_AXIS case)"}, false},
      {"SetDeposit", "AXIS_PTS_Y", {3, 8441, "M", "Deposit"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.op << " on " << c.object);
    EXPECT_EQ(a2ltest::ImportWithFaultOn(c.op, c.object, [&] { return ImportWithLayout(kModule); }),
              1);
    EXPECT_THAT(Messages(c.message.number), Contains(c.message));
    const char* owner = c.message.text1 == "M" || c.message.text2 == "M" ? "M" : "V";
    EXPECT_EQ(Variable(owner) != kDDNoHandle, c.kept);
    if (!c.kept) {
      EXPECT_EQ(Block(owner), kDDNoHandle);
      EXPECT_EQ(Symbol(owner), kDDNoHandle);
    }
    EXPECT_THAT(QvDDDumpText(), Not(HasSubstr("_###_")));
    EXPECT_EQ(Block("Next") != kDDNoHandle, c.next_kept);
  }
}

// The points array of a fixed axis comes from the dictionary's heap: when it
// cannot be had, the map is deleted like after any other axis error.
TEST_F(CharacteristicsTest, AFixedAxisWithoutMemoryForItsPointsDropsTheMap) {
  QvDDFaultInject("DDAPIHeapCalloc", 0, DD_ERR_OUT_OF_MEMORY);
  EXPECT_EQ(ImportWithLayout(kModule), 1);
  QvDDFaultClear();
  EXPECT_THAT(Messages(8441), Contains(Msg{3, 8441, "M", "Type or Value (FIX_AXIS case)"}));
  EXPECT_EQ(Variable("M"), kDDNoHandle);
}

}  // namespace
}  // namespace chartest
