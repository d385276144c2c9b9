// Small A2L texts and the canonical dump of the records they give.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recorder.h"

namespace asap2_test {
namespace {

// One table row: the A2L text inserted into a fixed PROJECT/MODULE frame, and the exact record
// lines expected between the MODULE start and end lines of the dump.
struct Case {
  const char* name;
  const char* a2l;   // placed inside /begin MODULE M "" ... /end MODULE
  const char* dump;  // expected records, MODULE lines excluded
};

// Each expected dump is written in the recorder's canonical form. For example, ECU_ADDRESS 0x1234
// appears as addr=4660, and MAX_REFRESH 3 10 appears as refresh=10/3 because the recorder prints
// rate before unit. Enum-valued fields such as dt, bo and type are printed as the plain numbers
// the library delivers. In the COMPU_METHOD case, LINEAR with COEFFS_LINEAR 2 5 is expected as the
// six coefficients 0,1,-5,0,0,2, and IDENTICAL as 0,1,0,0,0,1.
const Case kCases[] = {
    {"measurement_positional_and_options",
     R"(/begin MEASUREMENT n_eng "engine speed" UWORD CM_RPM 1 0.5 0 8000
          ECU_ADDRESS 0x1234 BYTE_ORDER MSB_FIRST FORMAT "%6.1" BIT_MASK 0xFF
          DISPLAY_IDENTIFIER nEng MAX_REFRESH 3 10 ARRAY_SIZE 4 READ_WRITE
          MATRIX_DIM 2 3
          /begin IF_DATA ETK KP_BLOB 0x10 /end IF_DATA
        /end MEASUREMENT)",
     "MEASUREMENT n_eng \"engine speed\" dt=2 conv=CM_RPM res=1 acc=0.5 lim=0..8000 bo=3 addr=4660 "
     "mask=255 array=4 fmt=%6.1 disp=nEng refresh=10/3 matrix=2x3x1 rw if_data=ETK\n"},
    {"measurement_virtual_and_bit_operation",
     R"(/begin MEASUREMENT v "" SBYTE NO_COMPU_METHOD 0 0 -128 127
          /begin VIRTUAL a b /end VIRTUAL
          /begin BIT_OPERATION RIGHT_SHIFT 4 SIGN_EXTEND /end BIT_OPERATION
        /end MEASUREMENT)",
     "MEASUREMENT v \"\" dt=1 conv=NO_COMPU_METHOD res=0 acc=0 lim=-128..127 virtual=a,b "
     "shift=-4\n"},
    {"characteristic_with_axes",
     R"(/begin CHARACTERISTIC map1 "a map" MAP 0x100 RL_MAP 0 CM 0 100 NUMBER 3
          EXTENDED_LIMITS -10 200 READ_ONLY CALIBRATION_ACCESS NO_CALIBRATION
          /begin AXIS_DESCR STD_AXIS n CM_N 8 0 6000 AXIS_PTS_REF ax1 /end AXIS_DESCR
          /begin AXIS_DESCR FIX_AXIS NO_INPUT_QUANTITY NO_COMPU_METHOD 3 0 2
            FIX_AXIS_PAR_DIST 0 1 3 DEPOSIT DIFFERENCE /end AXIS_DESCR
        /end CHARACTERISTIC)",
     "CHARACTERISTIC map1 type=2 addr=256 deposit=RL_MAP conv=CM lim=0..100 number=3 ext=-10..200 "
     "ro "
     "access=1 axis=0/n/CM_N/8/ref=ax1 "
     "axis=1/NO_INPUT_QUANTITY/NO_COMPU_METHOD/3/dist=0,1,3/deposit=1\n"},
    {"characteristic_fix_axis_par_list_and_dependent",
     R"(/begin CHARACTERISTIC c "" CURVE 4 RL 0 CM 0 1
          /begin DEPENDENT_CHARACTERISTIC "X1+1" a /end DEPENDENT_CHARACTERISTIC
          /begin AXIS_DESCR FIX_AXIS x NO_COMPU_METHOD 3 0 9
            /begin FIX_AXIS_PAR_LIST 1 2.5 9 /end FIX_AXIS_PAR_LIST /end AXIS_DESCR
        /end CHARACTERISTIC)",
     "CHARACTERISTIC c type=1 addr=4 deposit=RL conv=CM lim=0..1 dep=X1+1,a "
     "axis=1/x/NO_COMPU_METHOD/3/1/2.5/9\n"},
    {"axis_pts",
     R"(/begin AXIS_PTS ax1 "" 0x2000 n RL_AX 0 CM_N 8 0 6000 DEPOSIT ABSOLUTE /end AXIS_PTS)",
     "AXIS_PTS ax1 addr=8192 in=n deposit=RL_AX conv=CM_N max=8 mode=0\n"},
    {"compu_methods_linear_identical_formula",
     R"(/begin COMPU_METHOD cm1 "" RAT_FUNC "%4.2" "rpm" COEFFS 0 1 0 0 0 2 /end COMPU_METHOD
        /begin COMPU_METHOD cm2 "" LINEAR "%4.2" "" COEFFS_LINEAR 2 5 /end COMPU_METHOD
        /begin COMPU_METHOD cm3 "" IDENTICAL "%4.2" "" /end COMPU_METHOD
        /begin COMPU_METHOD cm4 "" FORM "%4.2" "" /begin FORMULA "X1*2" FORMULA_INV "X1/2" /end FORMULA /end COMPU_METHOD
        /begin COMPU_METHOD cm5 "" TAB_VERB "%4.2" "" COMPU_TAB_REF vt /end COMPU_METHOD)",
     "COMPU_METHOD cm1 type=3 fmt=%4.2 unit=rpm coeffs=0,1,0,0,0,2\n"
     "COMPU_METHOD cm2 type=3 fmt=%4.2 unit= coeffs=0,1,-5,0,0,2\n"
     "COMPU_METHOD cm3 type=3 fmt=%4.2 unit= coeffs=0,1,0,0,0,1\n"
     "COMPU_METHOD cm4 type=4 fmt=%4.2 unit= fx=X1*2 inv=X1/2\n"
     "COMPU_METHOD cm5 type=2 fmt=%4.2 unit= ref=vt\n"},
    {"compu_tables",
     R"(/begin COMPU_TAB t1 "" TAB_INTP 2 0 0 10 100 DEFAULT_VALUE_NUMERIC -1 /end COMPU_TAB
        /begin COMPU_VTAB vt "" TAB_VERB 2 0 "off" 1 "on" DEFAULT_VALUE "?" /end COMPU_VTAB
        /begin COMPU_VTAB_RANGE vr "" 2 0 9 "low" 10 99 "high" /end COMPU_VTAB_RANGE)",
     "COMPU_TAB t1 n=2 0:0 10:100 default=-1\nCOMPU_VTAB vt n=2 0:off 1:on default=?\n"
     "COMPU_VTAB_RANGE vr n=2 0..9:low 10..99:high\n"},
    {"record_layout_elements",
     R"(/begin RECORD_LAYOUT RL_MAP
          NO_AXIS_PTS_X 1 UBYTE NO_AXIS_PTS_Y 2 UBYTE
          AXIS_PTS_X 3 UWORD INDEX_INCR DIRECT AXIS_PTS_Y 4 UWORD INDEX_DECR DIRECT
          FNC_VALUES 5 SWORD ROW_DIR DIRECT FIX_NO_AXIS_PTS_Z 7
          RESERVED 6 WORD ALIGNMENT_WORD 2 STATIC_RECORD_LAYOUT
        /end RECORD_LAYOUT)",
     "RECORD_LAYOUT RL_MAP fnc=5/3/1/3 axisX=3/2/0 axisY=4/2/1 noX=1 noY=2 fixZ=7 res=6/1 aw=2\n"},
    {"mod_par_and_mod_common",
     R"(/begin MOD_PAR "ecu" EPK "v1" ADDR_EPK 0x40 SYSTEM_CONSTANT "a" "1"
          /begin MEMORY_SEGMENT RAM "" DATA RAM INTERN 0x1000 0x200 -1 -1 -1 -1 -1
            /begin IF_DATA XCP SEGMENT 0 /end IF_DATA /end MEMORY_SEGMENT
          /begin MEMORY_LAYOUT PRG_CODE 0x0 0x100 -1 -1 -1 -1 -1 /end MEMORY_LAYOUT
          /begin CALIBRATION_METHOD "InCircuit" 2 /begin CALIBRATION_HANDLE 0x10 0x20 /end CALIBRATION_HANDLE
          /end CALIBRATION_METHOD
        /end MOD_PAR
        /begin MOD_COMMON "" BYTE_ORDER MSB_LAST DEPOSIT ABSOLUTE ALIGNMENT_BYTE 1 ALIGNMENT_FLOAT64_IEEE 8
        /end MOD_COMMON)",
     "MOD_PAR \"ecu\" epk=v1 addr_epk=64 seg=RAM/1/3/0/4096/512 if_data=XCP layout=0/0 "
     "cal=InCircuit/2:16:32 "
     "const=a=1\nMOD_COMMON bo=2 deposit=0 ab=1 af64=8\n"},
    {"function_and_group",
     R"(/begin FUNCTION f1 "" /begin DEF_CHARACTERISTIC c1 c2 /end DEF_CHARACTERISTIC
          /begin IN_MEASUREMENT m1 /end IN_MEASUREMENT /begin SUB_FUNCTION f2 /end SUB_FUNCTION
          FUNCTION_VERSION "1.0" /end FUNCTION
        /begin GROUP g1 "grp" ROOT /begin REF_MEASUREMENT m1 m2 /end REF_MEASUREMENT
          /begin SUB_GROUP g2 /end SUB_GROUP /begin FUNCTION_LIST f1 /end FUNCTION_LIST /end GROUP)",
     "FUNCTION f1 def=c1,c2 in=m1 sub=f2\nGROUP g1 \"grp\" root refm=m1,m2 sub=g2 fl=f1\n"},
    {"skipped_keywords_leave_nothing",
     R"(/begin TYPEDEF_STRUCTURE ts "" 4 /begin STRUCTURE_COMPONENT a t 0 /end STRUCTURE_COMPONENT
        /end TYPEDEF_STRUCTURE
        /begin INSTANCE i "" ts 0x100 /end INSTANCE
        /begin BLOB b "" 0x10 4 /end BLOB
        /begin UNIT u "" "m" DERIVED /end UNIT)",
     "UNIT u\n"},
    {"names_with_dots_indexes_and_escapes",
     R"(/begin MEASUREMENT a.b[0].c "say \"hi\" ""now""" ULONG NO_COMPU_METHOD 0 0 0 1 /end MEASUREMENT)",
     "MEASUREMENT a.b[0].c \"say \"hi\" \"now\"\" dt=4 conv=NO_COMPU_METHOD res=0 acc=0 "
     "lim=0..1\n"},
    {"comments_between_fields",
     "/begin MEASUREMENT m /* name */ \"\" // line comment\n UBYTE /* type */ CM 0 0 0 /* lo */ "
     "255 /end MEASUREMENT",
     "MEASUREMENT m \"\" dt=0 conv=CM res=0 acc=0 lim=0..255\n"},
};

// Runs every row of kCases through the same frame. The frame's ASAP2_VERSION line never shows up
// in the dump, because Install registers no version callback. So each expected text starts at the
// PROJECT line.
TEST(ParseRecords, CanonicalDumpOfSmallFiles) {
  for (const Case& c : kCases) {
    // Tags any failure inside the loop with the row name, so a mismatch points at its case.
    SCOPED_TRACE(c.name);
    std::string text =
        std::string("ASAP2_VERSION 1 71\n/begin PROJECT P \"\"\n/begin MODULE M \"\"\n") + c.a2l +
        "\n/end MODULE\n/end PROJECT\n";
    // ParseText reinstalls the recorder, so each row starts from an empty dump, zero counts and no
    // abort limit.
    EXPECT_EQ(ParseText(text), 0);
    // The frame adds exactly four lines around the row's records: PROJECT and MODULE at the start,
    // MODULE end and PROJECT end at the end. The end lines come from the null-record calls of
    // those callbacks.
    std::string expected =
        std::string("PROJECT P \"\"\nMODULE M\n") + c.dump + "MODULE end\nPROJECT end\n";
    // An exact comparison, so an unexpected extra record, a missing one or a change in order all
    // fail the case.
    EXPECT_EQ(Rec().dump, expected);
    // Warnings are allowed here, but any call to either error callback fails the case.
    EXPECT_TRUE(Rec().errors.empty());
  }
}

// A name list given twice in one FUNCTION or GROUP keeps the names of both,
// with warning 125 naming the list and its owner.
TEST(ParseRecords, ListGivenTwiceIsJoinedWithAWarning) {
  // FUNCTION f1 lists IN_MEASUREMENT twice (a, then b c). GROUP g1 lists SUB_GROUP twice, once on
  // each side of FUNCTION_LIST. The parse is still expected to succeed and return 0.
  EXPECT_EQ(ParseText("ASAP2_VERSION 1 71\n/begin PROJECT P \"\"\n/begin MODULE M \"\"\n"
                      "/begin FUNCTION f1 \"\" /begin IN_MEASUREMENT a /end IN_MEASUREMENT\n"
                      "  /begin IN_MEASUREMENT b c /end IN_MEASUREMENT /end FUNCTION\n"
                      "/begin GROUP g1 \"\" /begin SUB_GROUP g2 /end SUB_GROUP\n"
                      "  /begin FUNCTION_LIST f1 /end FUNCTION_LIST /begin SUB_GROUP g3 /end "
                      "SUB_GROUP /end GROUP\n"
                      "/end MODULE\n/end PROJECT\n"),
            0);
  // Uses a substring search rather than full equality, since only the joined lists matter here.
  // The names are expected in file order, across both occurrences: a,b,c.
  EXPECT_NE(Rec().dump.find("FUNCTION f1 in=a,b,c\n"), std::string::npos) << Rec().dump;
  // The recorder prints sub before fl whatever the input order, so g2,g3 stay together even though
  // FUNCTION_LIST sits between the two SUB_GROUP blocks.
  EXPECT_NE(Rec().dump.find("GROUP g1 \"\" sub=g2,g3 fl=f1\n"), std::string::npos) << Rec().dump;
  std::vector<std::string> texts;
  // Only warnings with code 125 are collected, so other warnings from the same parse do not
  // disturb the comparison.
  for (const Warning& w : Rec().warnings)
    if (w.code == 125) texts.push_back(w.text);
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "'IN_MEASUREMENT' given twice in FUNCTION 'f1'; the names of both are kept",
                       "'SUB_GROUP' given twice in GROUP 'g1'; the names of both are kept"}));
}

// The input has no ASAP2_VERSION line, and the parse is still expected to return 0. HEADER is
// reported between PROJECT and the first MODULE. Each of the two modules gets its own MODULE end
// line.
TEST(ParseRecords, HeaderAndProjectLevelBlocks) {
  EXPECT_EQ(
      ParseText(
          "/begin PROJECT P \"proj\" /begin HEADER \"h\" VERSION \"2\" PROJECT_NO X12 /end HEADER\n"
          "/begin MODULE A \"\" /end MODULE /begin MODULE B \"\" /end MODULE /end PROJECT"),
      0);
  EXPECT_EQ(Rec().dump,
            "PROJECT P \"proj\"\nHEADER \"h\" v=2 no=X12\nMODULE A\nMODULE end\nMODULE B\nMODULE "
            "end\nPROJECT end\n");
}

// Checks that a nonzero return from a record callback stops the parse with kAsap2Aborted.
TEST(ParseRecords, CallbackReturningNonZeroEndsTheParse) {
  // Install resets the whole recorder, abort_on_count included, so it must run before the limit is
  // set below.
  Rec().Install();
  std::string text = "/begin PROJECT P \"\" /begin MODULE M \"\"\n";
  // Five measurements m0..m4 follow each other in one module, so the abort point falls in the
  // middle of them.
  for (int i = 0; i < 5; ++i)
    text +=
        "/begin MEASUREMENT m" + std::to_string(i) + " \"\" UBYTE CM 0 0 0 1 /end MEASUREMENT\n";
  text += "/end MODULE /end PROJECT";
  std::string path = WriteTemp("abort.a2l", text);
  // Keyword returns 1 on the fourth counted call. PROJECT is call 1, MODULE is 2, m0 is 3 and m1
  // is 4. End calls carry a null record and are not counted.
  Rec().abort_on_count = 4;  // PROJECT, MODULE, m0, m1 -> stop at m1
  EXPECT_EQ(asap2_parse(path.c_str(), 1, nullptr), kAsap2Aborted);
  // The count is raised before Keyword returns 1, so m1 is counted and the total is 2, not 1.
  EXPECT_EQ(Rec().counts["MEASUREMENT"], 2);
  // The parse ends before the module closes, so the MODULE end line is never written.
  EXPECT_EQ(Rec().dump.find("MODULE end"), std::string::npos);
}

// The name is 300 characters and the long identifier 400. Both are expected to come out cut to 255
// characters, with warnings 101 and 109 expected.
TEST(ParseRecords, LongNamesAreCutAndReported) {
  std::string longname(300, 'n');
  EXPECT_EQ(ParseText("/begin PROJECT P \"\" /begin MODULE M \"\" /begin MEASUREMENT " + longname +
                      " \"" + std::string(400, 'd') +
                      "\" UBYTE CM 0 0 0 1 /end MEASUREMENT /end MODULE /end PROJECT"),
            0);
  EXPECT_NE(Rec().dump.find("MEASUREMENT " + std::string(255, 'n') + " \"" + std::string(255, 'd') +
                            "\""),
            std::string::npos);
  EXPECT_TRUE(Rec().HasWarning(101));
  EXPECT_TRUE(Rec().HasWarning(109));
}

// Includes are resolved from the folder of main.a2l. One uses a backslash separator. The other is
// written as sub/AML.aml while the file on disk is sub/aml.aml, and the test expects both to be
// found.
TEST(ParseRecords, IncludesAreReadRelativeToTheIncludingFile) {
  Rec().Install();
  // Install has just reset the library callbacks, and IF_DATA blob creation is switched on here
  // explicitly because this test calls asap2_parse directly rather than ParseText.
  create_blob_for_all_if_data();
  WriteTemp("sub/part.a2l", "/begin MEASUREMENT inc \"\" UBYTE CM 0 0 0 1 /end MEASUREMENT");
  // An A2ML block in the included file must reach the A2ML callback and build the tree that
  // get_aml_tree returns.
  WriteTemp("sub/aml.aml", "/begin A2ML block \"IF_DATA\" taggedunion { \"X\" uint; }; /end A2ML");
  std::string main =
      WriteTemp("main.a2l",
                "/begin PROJECT P \"\" /begin MODULE M \"\"\n/INCLUDE sub\\part.a2l\n"
                "/include \"sub/AML.aml\"\n/end MODULE /end PROJECT");
  EXPECT_EQ(asap2_parse(main.c_str(), 1, nullptr), 0);
  EXPECT_EQ(Rec().counts["MEASUREMENT"], 1);
  EXPECT_EQ(Rec().counts["A2ML"], 1);
  // The include callback is expected three times in all, with the main file reported first.
  ASSERT_EQ(Rec().files.size(), 3u);
  EXPECT_EQ(Rec().files[0], main);
  EXPECT_NE(get_aml_tree(), nullptr);
  // asap2_cleanup is expected to free the A2ML tree, so get_aml_tree returns null afterwards.
  asap2_cleanup();
  EXPECT_EQ(get_aml_tree(), nullptr);
}

// A file that includes itself must end the parse with kAsap2SyntaxError and exactly one error
// callback, rather than looping.
TEST(ParseRecords, IncludeOfItselfIsAnError) {
  Rec().Install();
  std::string path = WriteTemp("self.a2l", "/include self.a2l");
  EXPECT_EQ(asap2_parse(path.c_str(), 1, nullptr), kAsap2SyntaxError);
  ASSERT_EQ(Rec().errors.size(), 1u);
}

}  // namespace
}  // namespace asap2_test
