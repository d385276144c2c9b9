// Each statement kind read from a small DBC text, compared as a canonical
// dump of the callbacks it produced.
#include <gtest/gtest.h>

#include "callback_dump.h"
#include "dbc/dbcparse.h"

namespace {

using dbctest::ParseText;

// One table row, used as the test parameter: a name, a DBC source text and the exact dump that
// parsing it must produce. Because the name becomes the gtest instance name, it has to be unique
// in the table and contain only letters, digits and underscores.
struct Case {
  const char* name;
  const char* text;
  // Compared byte for byte with the dump, so doubles appear at full round-trip precision: the
  // factor written 0.1 is expected as 0.10000000000000001.
  const char* dump;
};

// The expected dumps show what the parser derives. An identifier with bit 31 set loses that bit
// and reports k1: 2364540158 becomes 2364540158 - 2147483648 = 217056510, and 2147483748 becomes
// 100. Multiplex markers appear as x<n>/<value>: M gives x1/-1, m0 gives x2/0, m1M gives x3/1, and
// a plain signal gives x0/-1. In StatementsInAnyOrder the statements before BU_ and BO_ still
// refer to message 9 once it exists. Their callbacks follow the message in the dump, not in text
// order.
const Case kCases[] = {
    {"HeaderAndNodes",
     "VERSION \"1.2\"\n\nNS_ :\n\tNS_DESC_\n\tCM_\n\tBA_DEF_\n\nBS_:\n\nBU_: ECU1 ECU2\n",
     "VERSION \"1.2\"\nBU ECU1\nBU ECU2\n"},
    {"StandardMessageWithSignals",
     "BU_: ECU1 ECU2\n"
     "BO_ 100 Engine: 8 ECU1\n"
     " SG_ Speed : 0|16@1+ (0.1,-40) [-40|6513.5] \"km/h\" ECU2\n"
     " SG_ Temp : 23|12@0- (1,0) [-2048|2047] \"degC\" ECU1,ECU2\n",
     "BU ECU1\nBU ECU2\n"
     "BO 100 k0 Engine 8 ECU1\n"
     " SG Speed x0/-1 0|16@1+ e0 (0.10000000000000001,-40) [-40|6513.5] \"km/h\" ECU2 in 100\n"
     " SG Temp x0/-1 23|12@0- e0 (1,0) [-2048|2047] \"degC\" ECU1,ECU2 in 100\n"},
    {"ExtendedIdentifierLosesBit31", "BU_: N\nBO_ 2364540158 Ext: 8 N\n",
     "BU N\nBO 217056510 k1 Ext 8 N\n"},
    {"Multiplexing",
     "BU_: N\nBO_ 1 Mux: 8 N\n"
     " SG_ Sw M : 0|8@1+ (1,0) [0|0] \"\" N\n"
     " SG_ A m0 : 8|8@1+ (1,0) [0|0] \"\" N\n"
     " SG_ B m1M : 8|8@1+ (1,0) [0|0] \"\" N\n"
     " SG_ C m3 : 16|8@1+ (1,0) [0|0] \"\" N\n"
     "SG_MUL_VAL_ 1 C B 3-3, 5-7;\n",
     "BU N\nBO 1 k0 Mux 8 N\n"
     " SG Sw x1/-1 0|8@1+ e0 (1,0) [0|0] \"\" N in 1\n"
     " SG A x2/0 8|8@1+ e0 (1,0) [0|0] \"\" N in 1\n"
     " SG B x3/1 8|8@1+ e0 (1,0) [0|0] \"\" N in 1\n"
     " SG C x2/3 16|8@1+ e0 (1,0) [0|0] \"\" N in 1\n"
     "MUL 1 C B 3-3 5-7\n"},
    {"CommentsOfEveryKind",
     "BU_: N\nBO_ 2147483748 M: 8 N\n SG_ S : 0|8@1+ (1,0) [0|0] \"\" N\n"
     "CM_ \"database\";\nCM_ BU_ N \"node\";\nCM_ BO_ 2147483748 \"message\";\n"
     "CM_ SG_ 2147483748 S \"two\nlines with \\\"quotes\\\" and ;\";\nCM_ EV_ E \"env\";\n",
     "BU N\nBO 100 k1 M 8 N\n SG S x0/-1 0|8@1+ e0 (1,0) [0|0] \"\" N in 100\n"
     "CM k0 node= id=0 mk0 sig= ev= \"database\"\n"
     "CM k1 node=N id=0 mk0 sig= ev= \"node\"\n"
     "CM k2 node= id=100 mk1 sig= ev= \"message\"\n"
     "CM k3 node= id=100 mk1 sig=S ev= \"two\nlines with \"quotes\" and ;\"\n"
     "CM k4 node= id=0 mk0 sig= ev=E \"env\"\n"},
    {"AttributesOfEveryType",
     "BU_: N\nBO_ 5 M: 8 N\n SG_ S : 0|8@1+ (1,0) [0|0] \"\" N\n"
     "BA_DEF_ BO_ \"GenMsgCycleTime\" INT 0 65535;\n"
     "BA_DEF_ \"DBName\" STRING;\n"
     "BA_DEF_ SG_ \"Factor\" FLOAT -1.5 1e3;\n"
     "BA_DEF_ BU_ \"Kind\" ENUM \"A\",\"B\",\"C\";\n"
     "BA_DEF_ BO_ \"Mask\" HEX 0 255;\n"
     "BA_DEF_DEF_ \"GenMsgCycleTime\" 100;\n"
     "BA_DEF_DEF_ \"Kind\" \"B\";\n"
     "BA_ \"DBName\" \"Body\";\n"
     "BA_ \"GenMsgCycleTime\" BO_ 5 20;\n"
     "BA_ \"Factor\" SG_ 5 S 0.25;\n"
     "BA_ \"Kind\" BU_ N 2;\n",
     "BU N\nBO 5 k0 M 8 N\n SG S x0/-1 0|8@1+ e0 (1,0) [0|0] \"\" N in 5\n"
     "BA_DEF o2 t0 GenMsgCycleTime [0|65535] \n"
     "BA_DEF o0 t3 DBName [0|0] \n"
     "BA_DEF o3 t2 Factor [-1.5|1000] \n"
     "BA_DEF o1 t4 Kind [0|0] A,B,C\n"
     "BA_DEF o2 t1 Mask [0|255] \n"
     "BA_DEF_DEF v1 t0 o2 GenMsgCycleTime 100 \"\"\n"
     "BA_DEF_DEF v3 t4 o1 Kind 1 \"B\"\n"
     "BA v2 t3 o0 DBName node= id=0 sig= ev= 0 \"Body\"\n"
     "BA v1 t0 o2 GenMsgCycleTime node= id=5 sig= ev= 20 \"\"\n"
     "BA v1 t2 o3 Factor node= id=5 sig=S ev= 0.25 \"\"\n"
     "BA v3 t4 o1 Kind node=N id=0 sig= ev= 2 \"C\"\n"},
    {"ValueTablesDescriptionsTypesTransmitters",
     "BU_: N O\nVAL_TABLE_ Onoff 0 \"off\" 1 \"on\";\n"
     "BO_ 7 M: 8 N\n SG_ F : 0|32@1- (1,0) [0|0] \"\" O\n SG_ G : 32|8@1+ (1,0) [0|0] \"\" O\n"
     "VAL_ 7 G 0 \"zero\" -1 \"minus\" ;\nSIG_VALTYPE_ 7 F : 1;\nBO_TX_BU_ 7 : N,O;\n"
     "EV_ E: 0 [0|1] \"\" 0 1 DUMMY_NODE_VECTOR0 N;\n",
     "BU N\nBU O\nVAL_TABLE Onoff 0=\"off\" 1=\"on\"\n"
     "BO 7 k0 M 8 N\n SG F x0/-1 0|32@1- e1 (1,0) [0|0] \"\" O in 7\n"
     " SG G x0/-1 32|8@1+ e0 (1,0) [0|0] \"\" O in 7\n"
     "TX 7 N,O\nVAL 7 G 0=\"zero\" -1=\"minus\"\n"},
    {"StatementsInAnyOrder",
     "CM_ BO_ 9 \"before\";\nBA_ \"Cycle\" BO_ 9 10;\nSG_MUL_VAL_ 9 B A 1-1;\n"
     "BA_DEF_ BO_ \"Cycle\" INT 0 100;\nBU_: N\n"
     "BO_ 9 M: 8 N\n SG_ A M : 0|8@1+ (1,0) [0|0] \"\" N\n SG_ B m1 : 8|8@1+ (1,0) [0|0] \"\" N\n",
     "BU N\nBO 9 k0 M 8 N\n SG A x1/-1 0|8@1+ e0 (1,0) [0|0] \"\" N in 9\n"
     " SG B x2/1 8|8@1+ e0 (1,0) [0|0] \"\" N in 9\nMUL 9 B A 1-1\n"
     "CM k2 node= id=9 mk0 sig= ev= \"before\"\n"
     "BA_DEF o2 t0 Cycle [0|100] \nBA v1 t0 o2 Cycle node= id=9 sig= ev= 10 \"\"\n"},
};

// The fixture is empty; it exists only to make Case the parameter type of the suite.
class StatementsTest : public ::testing::TestWithParam<Case> {};

TEST_P(StatementsTest, DumpMatches) {
  const Case& c = GetParam();
  // ParseText runs the parser over the text and returns the result code, the canonical dump of the
  // callbacks and the collected diagnostics.
  dbctest::ParseOutcome out = ParseText(c.text);
  // Streaming the diagnostics prints them only when the result check fails, which shows why a case
  // was rejected.
  EXPECT_EQ(out.result, kDBCResultOk) << out.diagnostics;
  // Every case here must parse without a single diagnostic, so a text that should draw a warning
  // does not belong in this table.
  EXPECT_EQ(out.diagnostics, "");
  EXPECT_EQ(out.dump, c.dump);
}

// Naming each instance after Case::name makes a failure read as
// Dbc/StatementsTest.DumpMatches/Multiplexing rather than as a bare index.
INSTANTIATE_TEST_SUITE_P(Dbc, StatementsTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
