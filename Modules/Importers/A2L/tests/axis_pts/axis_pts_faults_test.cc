// Objects and properties the data dictionary refuses, while the keyword is
// read and at module end: each is reported, a table that cannot be made or
// completed leaves nothing behind (no object named "_###_" either), and the
// next table is made.
#include <gmock/gmock.h>

#include "characteristics_fixture.h"
#include "qvddapi/qvddfault.h"
#include "qvddapi/qvddhost.h"

using namespace qvddapi;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

namespace axistest {
namespace {

using AxisPtsFaultTest = chartest::CharacteristicsTest;

const char kModule[] =
    "/begin COMPU_METHOD CM \"\" IDENTICAL \"%4.1\" \"\" /end COMPU_METHOD\n"
    "/begin RECORD_LAYOUT RL NO_AXIS_PTS_X 1 UBYTE AXIS_PTS_X 2 UWORD INDEX_INCR DIRECT\n"
    "/end RECORD_LAYOUT\n"
    "/begin AXIS_PTS A \"a\" 0x10 NO_INPUT_QUANTITY RL 1 CM 8 0 100 FORMAT \"%4.1\"\n"
    "  DISPLAY_IDENTIFIER a_disp /end AXIS_PTS\n"
    "/begin AXIS_PTS Next \"\" 0x20 NO_INPUT_QUANTITY RL 0 CM 8 0 100 /end AXIS_PTS\n";

TEST_F(AxisPtsFaultTest, ARefusedObjectOrPropertyIsReported) {
  const char* const kVar = "Variable object corresponding to AXIS_PTS ";
  const struct {
    const char* op;
    const char* object;
    std::vector<chartest::Msg> messages;
    bool kept;
  } cases[] = {
      // While the keyword is read.
      {"Create", "A", {{3, 8550, kVar, "A"}}, false},
      {"AddSymbolObject", "A", {{3, 8550, "Symbol object corresponding to Variable ", "A"}}, false},
      {"AddBlockObject",
       "A",
       {{3, 8550, "Block(View) object corresponding to AXIS_PTS ", "A"}, {3, 8554, kVar, "A"}},
       false},
      {"SetDescription", "A", {{3, 8460, "A", "Description"}}, true},
      {"SetAddress", "A", {{3, 8461, "A", "Address"}}, true},
      {"AddComponents", "A", {{3, 8437, "A", ""}}, false},
      {"AddComponent", "AXIS_PTS_X", {{3, 8464, "A", "AXIS_PTS_X"}}, false},
      {"SetClass", "AXIS_PTS_X", {{3, 8461, "A", "Class"}}, false},
      {"SetMin", "AXIS_PTS_X", {{3, 8461, "A", "Min/Max"}}, false},
      {"SetDisplayIdentifier", "AXIS_PTS_X", {{3, 8460, "A", "DisplayIdentifier"}}, true},
      {"SetMaxDiff", "AXIS_PTS_X", {{3, 8460, "A", "MaxDiff"}}, true},
      {"SetExtendedMax", "AXIS_PTS_X", {{3, 8460, "A", "ExtendedMin/Max"}}, true},
      {"SetFormat", "AXIS_PTS_X", {{3, 8460, "A", "Format"}}, true},
      // At module end.
      {"SetByteOrder", "A", {{3, 8461, "A", "ByteOrder"}}, false},
      {"SetDeposit", "AXIS_PTS_X", {{3, 8460, "A", "Deposit"}}, true},
      // A table whose type cannot be set would keep its placeholder type.
      {"SetType", "A", {{3, 8436, "A", "Type"}}, false},
      {"SetKeywords", "AXIS_PTS_X", {{3, 8436, "A", "Keywords"}, {3, 8554, kVar, "A"}}, false},
      {"SetChildIdx", "NO_AXIS_PTS_X", {{3, 8447, "A", ""}}, false},
      {"SetScaling", "AXIS_PTS_X", {{3, 8461, "A", "Scaling"}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.op << " on " << c.object);
    EXPECT_EQ(a2ltest::ImportWithFaultOn(c.op, c.object, [&] { return ImportModule(kModule); }), 1);
    // A fault on a component name hits every table (and layout part) of
    // that name: only the messages about table A count here.
    std::vector<chartest::Msg> warnings;
    for (const chartest::Msg& m : a2ltest::Messages())
      if (m.type == 3 && (m.text1 == "A" || m.text2 == "A")) warnings.push_back(m);
    EXPECT_EQ(warnings, c.messages);
    EXPECT_EQ(chartest::Variable("A") != kDDNoHandle, c.kept);
    EXPECT_EQ(chartest::Block("A") != kDDNoHandle, c.kept);
    EXPECT_EQ(chartest::Symbol("A") != kDDNoHandle, c.kept);
    EXPECT_THAT(QvDDDumpText(), Not(HasSubstr("_###_")));
    if (std::string(c.object) == "A") {
      EXPECT_NE(chartest::Block("Next"), kDDNoHandle);
    }
  }
}

}  // namespace
}  // namespace axistest
