// What real DBC files hold beyond the textbook syntax: each case a small
// text, the result, the canonical dump of the callbacks and the diagnostics
// (severity@line text). The parser is exact about syntax, tolerant about
// order, reports every problem with its line and drops nothing silently.
#include <gtest/gtest.h>

#include "callback_dump.h"

namespace {

// A row pairs a text with all three outputs of the parse, so a case fixes what is reported as well
// as what is delivered.
struct Case {
  const char* name;
  const char* text;
  // In this table, cases with no severity-2 diagnostic expect 0 and those with one expect 2. The
  // severity-3 note of Windows1252Text leaves the result at 0.
  int result;
  // Tolerated oddities still reach the callbacks with derived values. BO_ 2048 comes out as k1
  // because 2048 exceeds the 2047 that 11 bits hold. 3221225472 comes out as 1073741824 with k2
  // after bit 31 is removed. The length 8.0 comes out as 8.
  const char* dump;
  const char* diagnostics;
};

// clang-format off
const Case kCases[] = {
    {"NoHeader",
     "BO_ 1 M: 1 Nobody__XXX\n"
     " SG_ S : 0|8@1+ (1,0) [0|0] \"\" Nobody__XXX\n",
     0,
     "BO 1 k0 M 1 Nobody__XXX\n"
     " SG S x0/-1 0|8@1+ e0 (1,0) [0|0] \"\" Nobody__XXX in 1\n",
     ""},
    {"NodeListOverLines",
     "BU_: A\n"
     " B\n"
     "  C\n"
     "BO_ 1 M: 1 C\n",
     0,
     "BU A\n"
     "BU B\n"
     "BU C\n"
     "BO 1 k0 M 1 C\n",
     ""},
    {"BitTimingWithValues",
     "BS_: 500 : 12, 34\n"
     "BU_: A\n",
     0,
     "BU A\n",
     ""},
    {"LineAndBlockComments",
     "// one\n"
     "BU_: A /* inline */ B\n"
     "/* two\n"
     "lines */ BO_ 1 M: 1 A // tail\n"
     " SG_ S : 0|8@1+ (1,0) [0|0] \"a//b\" A\n",
     0,
     "BU A\n"
     "BU B\n"
     "BO 1 k0 M 1 A\n"
     " SG S x0/-1 0|8@1+ e0 (1,0) [0|0] \"a//b\" A in 1\n",
     ""},
    {"NameStartingWithDigit",
     "BU_: A\n"
     "BO_ 1 M: 8 A\n"
     " SG_ 0_COUNTER : 35|4@0+ (1,0) [0|15] \"\" A\n",
     0,
     "BU A\n"
     "BO 1 k0 M 8 A\n"
     " SG 0_COUNTER x0/-1 35|4@0+ e0 (1,0) [0|15] \"\" A in 1\n",
     ""},
    {"BareMultiplexMarker",
     "BU_: A\n"
     "BO_ 1 M: 8 A\n"
     " SG_ Sw M : 0|8@1+ (1,0) [0|0] \"\" A\n"
     " SG_ X m : 8|8@1+ (1,0) [0|0] \"\" A\n",
     0,
     "BU A\n"
     "BO 1 k0 M 8 A\n"
     " SG Sw x1/-1 0|8@1+ e0 (1,0) [0|0] \"\" A in 1\n"
     " SG X x2/-1 8|8@1+ e0 (1,0) [0|0] \"\" A in 1\n",
     ""},
    {"StandardIdentifierAbove7FF",
     "BU_: A\n"
     "BO_ 2048 M: 8 A\n",
     2,
     "BU A\n"
     "BO 2048 k1 M 8 A\n",
     "2@2 message M: identifier 2048 has more than 11 bits but no extended flag; read as extended\n"},
    {"ExponentsAndPlusSigns",
     "BU_: A\n"
     "BO_ 1 M: 8 A\n"
     " SG_ S : 0|8@1+ (+1.5E-1,+2e2) [-1e+3|+1E3] \"\" A\n",
     0,
     "BU A\n"
     "BO 1 k0 M 8 A\n"
     " SG S x0/-1 0|8@1+ e0 (0.14999999999999999,200) [-1000|1000] \"\" A in 1\n",
     ""},
    {"IntegersWrittenAsFloats",
     "BU_: A\n"
     "BO_ 1 M: 8.0 A\n"
     "BA_DEF_ SG_ \"T\" INT 0 1e+09;\n",
     2,
     "BU A\n"
     "BO 1 k0 M 8 A\n"
     "BA_DEF o3 t0 T [0|1000000000] \n",
     "2@2 message length written as 8.0; read as 8\n"},
    {"ValuesBeyondDouble",
     "BU_: A\n"
     "BO_ 1 M: 8 A\n"
     " SG_ S : 0|8@1+ (1,0) [-1e400|1e400] \"\" A\n",
     2,
     "BU A\n"
     "BO 1 k0 M 8 A\n"
     " SG S x0/-1 0|8@1+ e0 (1,0) [-1.7976931348623157e+308|1.7976931348623157e+308] \"\" A in 1\n",
     "2@3 number -1e400 is beyond the range of a double; read as -1.79769e+308\n"
     "2@3 number 1e400 is beyond the range of a double; read as 1.79769e+308\n"},
    {"BoolAndRelationAttributes",
     "BU_: A\n"
     "BO_ 1 M: 8 A\n"
     "BA_DEF_ BO_ \"R\" BOOL False True;\n"
     "BA_DEF_REL_ BU_SG_REL_ \"X\" INT 0 1;\n"
     "BA_REL_ \"X\" BU_SG_REL_ A SG_ 1 S 1;\n"
     "BA_ \"R\" BO_ 1 True;\n",
     0,
     "BU A\n"
     "BO 1 k0 M 8 A\n"
     "BA_DEF o2 t4 R [0|0] False,True\n"
     "BA v3 t4 o2 R node= id=1 sig= ev= 1 \"True\"\n",
     ""},
    {"AttributeOfMissingMessage",
     "BU_: A\n"
     "BO_ 1 M: 8 A\n"
     "BA_DEF_ BO_ \"C\" INT 0 9;\n"
     "BA_ \"C\" BO_ 99 1;\n",
     2,
     "BU A\n"
     "BO 1 k0 M 8 A\n"
     "BA_DEF o2 t0 C [0|9] \n",
     "2@4 BA_ statement names message 99, which the file does not define; skipped\n"},
    {"CommentOfSignalWithoutName",
     "BU_: A\n"
     "BO_ 1 M: 8 A\n"
     "CM_ SG_ 1 \"lost\";\n"
     "CM_ BO_ 1 \"kept\";\n",
     2,
     "BU A\n"
     "BO 1 k0 M 8 A\n"
     "CM k2 node= id=1 mk0 sig= ev= \"kept\"\n",
     "2@3 CM_ SG_ for message 1 names no signal; comment skipped\n"},
    {"ValueDescriptionWithoutSemicolon",
     "BU_: A\n"
     "BO_ 1 M: 8 A\n"
     " SG_ S : 0|8@1+ (1,0) [0|0] \"\" A\n"
     "VAL_ 1 S 0 \"off\" 1 \"on\"\n"
     "CM_ BO_ 1 \"next\";\n",
     2,
     "BU A\n"
     "BO 1 k0 M 8 A\n"
     " SG S x0/-1 0|8@1+ e0 (1,0) [0|0] \"\" A in 1\n"
     "CM k2 node= id=1 mk0 sig= ev= \"next\"\n"
     "VAL 1 S 0=\"off\" 1=\"on\"\n",
     "2@4 VAL_ statement is not closed with ';'\n"},
    {"SignalsOutsideAndOverlapping",
     "BU_: A\n"
     "BO_ 1 M: 2 A\n"
     " SG_ S : 0|12@1+ (1,0) [0|0] \"\" A\n"
     " SG_ T : 8|8@1+ (1,0) [0|0] \"\" A\n"
     " SG_ U : 7|8@0+ (1,0) [0|0] \"\" A\n"
     " SG_ V : 16|1@1+ (1,0) [0|0] \"\" A\n",
     2,
     "BU A\n"
     "BO 1 k0 M 2 A\n"
     " SG S x0/-1 0|12@1+ e0 (1,0) [0|0] \"\" A in 1\n"
     " SG T x0/-1 8|8@1+ e0 (1,0) [0|0] \"\" A in 1\n"
     " SG U x0/-1 7|8@0+ e0 (1,0) [0|0] \"\" A in 1\n"
     " SG V x0/-1 16|1@1+ e0 (1,0) [0|0] \"\" A in 1\n",
     "2@4 signals S and T of message M use the same bits\n"
     "2@5 signals S and U of message M use the same bits\n"
     "2@6 signal V (start bit 16) does not fit in the 2 bytes of message M\n"},
    {"DlcZeroTo64AndBeyond",
     "BU_: A\n"
     "BO_ 1 Z: 0 A\n"
     "BO_ 2 F: 64 A\n"
     "BO_ 3 G: 65 A\n",
     2,
     "BU A\n"
     "BO 1 k0 Z 0 A\n"
     "BO 2 k0 F 64 A\n"
     "BO 3 k0 G 65 A\n",
     "2@4 message G: length 65 bytes is more than 64\n"},
    {"DuplicateIdentifiersAndSignals",
     "BU_: A\n"
     "BO_ 1 M: 8 A\n"
     " SG_ S : 0|8@1+ (1,0) [0|0] \"\" A\n"
     " SG_ S : 8|8@1+ (1,0) [0|0] \"\" A\n"
     "BO_ 1 N: 8 A\n",
     2,
     "BU A\n"
     "BO 1 k0 M 8 A\n"
     " SG S x0/-1 0|8@1+ e0 (1,0) [0|0] \"\" A in 1\n"
     " SG S x0/-1 8|8@1+ e0 (1,0) [0|0] \"\" A in 1\n"
     "BO 1 k0 N 8 A\n",
     "2@5 message N has identifier 1, as message M on line 2 has\n"
     "2@4 message M has a second signal named S\n"},
    {"Windows1252Text",
     "BU_: A\n"
     "BO_ 1 M: 8 A\n"
     " SG_ S : 0|8@1+ (1,0) [0|0] \"\xB0" "C\" A\n"
     "CM_ BO_ 1 \"Gr\xFC\xDF" "e \x80 \x81\";\n",
     0,
     "BU A\n"
     "BO 1 k0 M 8 A\n"
     " SG S x0/-1 0|8@1+ e0 (1,0) [0|0] \"\xC2\xB0" "C\" A in 1\n"
     "CM k2 node= id=1 mk0 sig= ev= \"Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xC2\x81\"\n",
     "3@0 the file is not UTF-8; it is read as Windows-1252\n"},
    {"Utf8WithByteOrderMark",
     "\xEF\xBB\xBFVERSION \"\xC3\xA4\"\n",
     0,
     "VERSION \"\xC3\xA4\"\n",
     ""},
    {"NoNodePlaceholderSpellings",
     "BU_: A\n"
     "BO_ 1 M: 8 Nobody___XXX\n"
     "BO_ 2 N: 8 XXX\n"
     "BO_ 3 O: 8 Nobody_xxx\n"
     "BO_ 4 P: 8 Ghost\n",
     2,
     "BU A\n"
     "BO 1 k0 M 8 Nobody___XXX\n"
     "BO 2 k0 N 8 XXX\n"
     "BO 3 k0 O 8 Nobody_xxx\n"
     "BO 4 k0 P 8 Ghost\n",
     "2@5 node Ghost, transmitter of message P, is not in the BU_ list\n"},
    {"CrLfAndTabs",
     "BU_:\tA\r\n"
     "BO_ 1 M: 8 A\r\n"
     "\tSG_ S : 0|8@1+ (1,0) [0|0] \"\"\tA\r\n"
     "CM_ BO_ 1 \"a\r\n"
     "b\";\r\n",
     0,
     "BU A\n"
     "BO 1 k0 M 8 A\n"
     " SG S x0/-1 0|8@1+ e0 (1,0) [0|0] \"\" A in 1\n"
     "CM k2 node= id=1 mk0 sig= ev= \"a\r\n"
     "b\"\n",
     ""},
    {"PseudoMessageOfUnboundSignals",
     "BU_: A\n"
     "BO_ 3221225472 XY__INDEPENDENT_SIG_MSG: 0 A\n"
     " SG_ S : 0|8@1+ (1,0) [0|0] \"\" A\n"
     "CM_ SG_ 3221225472 S \"free\";\n",
     0,
     "BU A\n"
     "BO 1073741824 k2 XY__INDEPENDENT_SIG_MSG 0 A\n"
     " SG S x0/-1 0|8@1+ e0 (1,0) [0|0] \"\" A in 1073741824\n"
     "CM k3 node= id=1073741824 mk2 sig=S ev= \"free\"\n",
     ""},
};
// clang-format on

class ToleranceTest : public ::testing::TestWithParam<Case> {};

// Unlike the statements suite, the result may be nonzero here. Each of the three outputs is
// compared in full, so a changed wording or line number in a diagnostic fails the case.
TEST_P(ToleranceTest, ResultDumpAndDiagnostics) {
  const Case& c = GetParam();
  dbctest::ParseOutcome out = dbctest::ParseText(c.text);
  // SignalsOutsideAndOverlapping is one reason the result is 2. Its message is 2 bytes, which is
  // 16 bits, so V at start bit 16 lies outside it. S covers bits 0 to 11 and so shares bits with T
  // at 8 to 15.
  EXPECT_EQ(out.result, c.result);
  EXPECT_EQ(out.dump, c.dump);
  // An empty string asserts that no diagnostic at all was produced, including a severity-3 note.
  EXPECT_EQ(out.diagnostics, c.diagnostics);
}

// Each instance is named after Case::name, for example
// Dbc/ToleranceTest.ResultDumpAndDiagnostics/CrLfAndTabs.
INSTANTIATE_TEST_SUITE_P(Dbc, ToleranceTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Digits alone can leave a double's range in both directions: a long
// fraction underflows to 0, a long integer overflows to the largest double.
TEST(NumberRangeTest, LongDigitStringsClampTheRightWay) {
  // This value is 1e-401, below the smallest positive subnormal double of about 4.9e-324, so
  // reading it underflows to 0.
  std::string tiny = "0." + std::string(400, '0') + "1";
  // This value is 1e400, above the largest double of about 1.7977e308, so reading it is clamped to
  // 1.7976931348623157e+308.
  std::string huge = "1" + std::string(400, '0');
  dbctest::ParseOutcome out = dbctest::ParseText("BU_: A\nBO_ 1 M: 8 A\n SG_ S : 0|8@1+ (" + tiny +
                                                 ",0) [-" + huge + "|" + huge + "] \"\" A\n");
  // The clamps produce severity-2 diagnostics, as in ValuesBeyondDouble, so the result is 2 even
  // though the signal is delivered.
  EXPECT_EQ(out.result, 2);
  // The factor must arrive as exactly 0 and both range limits must be clamped to the largest
  // double, each with the correct sign.
  EXPECT_NE(out.dump.find(" (0,0) [-1.7976931348623157e+308|1.7976931348623157e+308] "),
            std::string::npos)
      << out.dump;
  // The diagnostics quote the number, cut to a readable length.
  EXPECT_NE(out.diagnostics.find("read as 0\n"), std::string::npos) << out.diagnostics;
  // Quoted in full, the three numbers alone take 403 + 402 + 401 = 1206 characters. Staying under
  // 1200 therefore proves that they are shortened.
  EXPECT_LT(out.diagnostics.size(), 1200u);
}

}  // namespace
