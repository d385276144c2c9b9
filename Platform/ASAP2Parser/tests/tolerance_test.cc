// The "AllowSpecialSyntax" bits, extra identifier characters and selective
// IF_DATA blobs.
#include <gtest/gtest.h>

#include "recorder.h"

namespace asap2_test {
namespace {

// Wraps `body` in the smallest file the cases here need: a version line, project P, a header with
// PROJECT_NO P1 and module M. The kAsap2SpecialProjectNoSyntax case edits that exact header text.
std::string InModule(const std::string& body) {
  return "ASAP2_VERSION 1 71\n/begin PROJECT P \"\"\n/begin HEADER \"\" PROJECT_NO P1 /end HEADER\n"
         "/begin MODULE M \"\"\n" +
         body + "\n/end MODULE\n/end PROJECT\n";
}

// One tolerance bit, a module body that needs it, and what is expected when parsing with and
// without that bit set.
struct BitCase {
  uint32_t bit;
  const char* body;
  int32_t warning;        // given without the bit (0: none expected)
  int result_without;     // parse result without the bit
  const char* dump_part;  // must appear in the dump with the bit
};

// Every case except kAsap2DifferentBlockBrackets parses without its bit and only warns. That one
// fails with kAsap2SyntaxError, and with its bit set it still gives its warning.
const BitCase kBits[] = {
    {kAsap2SpecialFormatSyntax,
     "/begin MEASUREMENT m \"\" UBYTE CM 0 0 0 1 FORMAT \"%d bits\" /end MEASUREMENT", 106, 0,
     "fmt=%d bits"},
    {kAsap2IdentsStartWithDigit, "/begin MEASUREMENT 1st_m \"\" UBYTE CM 0 0 0 1 /end MEASUREMENT",
     103, 0, "MEASUREMENT 1st_m"},
    {kAsap2KeywordsAsSymbol,
     "/begin RECORD_LAYOUT UBYTE FNC_VALUES 1 UBYTE ROW_DIR DIRECT /end RECORD_LAYOUT", 102, 0,
     "RECORD_LAYOUT UBYTE fnc=1/0/1/3"},
    {kAsap2SymbolAsString, "/begin MEASUREMENT \"quoted\" \"\" UBYTE CM 0 0 0 1 /end MEASUREMENT",
     104, 0, "MEASUREMENT quoted"},
    {kAsap2DifferentBlockBrackets, "/begin MEASUREMENT m \"\" UBYTE CM 0 0 0 1 /end MEASURE", 120,
     kAsap2SyntaxError, "MEASUREMENT m"},
    {kAsap2SpecialProjectNoSyntax, "", 107, 0, "MODULE M"},
    {kAsap2ReservedWithSignedDatatype, "/begin RECORD_LAYOUT r RESERVED 1 SWORD /end RECORD_LAYOUT",
     108, 0, "RECORD_LAYOUT r res=1/1"},
};

TEST(Tolerance, EachBitAcceptsItsDeviationSilently) {
  for (const BitCase& c : kBits) {
    SCOPED_TRACE(c.bit);
    std::string text = InModule(c.body);
    // This case has an empty body because its deviation is in the header, so the unquoted project
    // number is replaced by a quoted one with a blank. The 13 is the length of "PROJECT_NO P1".
    if (c.bit == kAsap2SpecialProjectNoSyntax) {
      size_t p = text.find("PROJECT_NO P1");
      text.replace(p, 13, "PROJECT_NO \"12 34\"");
    }
    int without = ParseText(text, 0);
    EXPECT_EQ(without, c.result_without);
    // A parse that succeeds must have given the case's warning; one that fails must have given
    // exactly one error.
    if (without == 0) {
      EXPECT_TRUE(Rec().HasWarning(c.warning));
    } else {
      EXPECT_EQ(Rec().errors.size(), 1u);
    }
    // With the bit set the parse must succeed and the dump must show the object. The warning must
    // be gone, except in the bracket case.
    EXPECT_EQ(ParseText(text, c.bit), 0);
    EXPECT_NE(Rec().dump.find(c.dump_part), std::string::npos) << Rec().dump;
    if (c.bit == kAsap2DifferentBlockBrackets) {
      EXPECT_TRUE(Rec().HasWarning(c.warning));
    } else {
      EXPECT_FALSE(Rec().HasWarning(c.warning));
    }
  }
}

TEST(Tolerance, NoCaseSensitivityInIfDataFindsCcpSlots) {
  std::string text = InModule(
      "/begin CHARACTERISTIC c \"\" VALUE 0 RL 0 CM 0 1\n"
      "  /begin IF_DATA asap1b_ccp kp_blob 0x1 0x12345678 2 /end IF_DATA\n/end CHARACTERISTIC");
  // The IF_DATA type name is written in lower case. Without the bit no CCP slot is recorded; with
  // it, exactly one is.
  EXPECT_EQ(ParseText(text, 0), 0);
  EXPECT_TRUE(Rec().ccp_slots.empty());
  EXPECT_EQ(ParseText(text, kAsap2NoCaseSensitivityInIfData), 0);
  ASSERT_EQ(Rec().ccp_slots.size(), 1u);
  EXPECT_EQ(Rec().ccp_slots[0],
            "kp=010078563412"
            "0200 dp=");
}

TEST(Tolerance, ExtraIdentifierCharacters) {
  std::string text = InModule("/begin MEASUREMENT $a-b \"\" UBYTE CM 0 0 0 1 /end MEASUREMENT");
  EXPECT_EQ(ParseText(text), 0);
  EXPECT_TRUE(Rec().HasWarning(121));
  // asap2_parse is called directly here, so the recorder is installed by hand first, as in the
  // next test.
  Rec().Install();
  allow_special_chars_in_idents("$-");
  std::string path = WriteTemp("chars.a2l", text);
  EXPECT_EQ(asap2_parse(path.c_str(), 1, nullptr), 0);
  // Set back to no extra characters before the checks, so the setting does not reach other tests.
  allow_special_chars_in_idents("");
  EXPECT_FALSE(Rec().HasWarning(121));
  EXPECT_NE(Rec().dump.find("MEASUREMENT $a-b"), std::string::npos);
}

TEST(Tolerance, SelectiveBlobsOnlyForNamedIfDataTypes) {
  std::string text =
      InModule("/begin IF_DATA XCP A 1 /end IF_DATA\n/begin IF_DATA OTHER B 2 /end IF_DATA");
  Rec().Install();
  create_blob_for_if_data("XCP");
  std::string path = WriteTemp("sel.a2l", text);
  EXPECT_EQ(asap2_parse(path.c_str(), 1, nullptr), 0);
  // Restores blobs for every IF_DATA type, so the ParseText below records a blob for both blocks.
  create_blob_for_all_if_data();
  ASSERT_EQ(Rec().blobs.size(), 1u);
  EXPECT_EQ(Rec().blobs[0], "/begin IF_DATA XCP A 1 /end IF_DATA");
  EXPECT_EQ(ParseText(text), 0);
  EXPECT_EQ(Rec().blobs.size(), 2u);
}

TEST(Tolerance, RealFileHabitsAreAcceptedWithWarnings) {
  // No ASAP2_VERSION, keyword-named segment, en dash, bare number in SUB_GROUP.
  std::string text =
      "/begin PROJECT P \"\" /begin MODULE M \"\"\n"
      "/begin MOD_PAR \"\" /begin MEMORY_SEGMENT RAM \"\" DATA RAM INTERN 0 16 \xE2\x80\x93"
      "1 -1 -1 -1 -1\n"
      "/end MEMORY_SEGMENT /end MOD_PAR\n"
      "/begin GROUP g \"\" /begin SUB_GROUP a 0 /end SUB_GROUP /end GROUP\n"
      "/end MODULE /end PROJECT";
  EXPECT_EQ(ParseText(text), 0);
  // Each habit must give its own warning while the parse still succeeds.
  for (int code : {102, 103, 114, 210}) EXPECT_TRUE(Rec().HasWarning(code)) << code;
  EXPECT_NE(Rec().dump.find("seg=RAM/1/3/0/0/16"), std::string::npos);
  EXPECT_NE(Rec().dump.find("sub=a,0"), std::string::npos);
}

TEST(Tolerance, AnEnDashBeforeAWholeFloatIsOneNegativeNumberAndOneWarning) {
  std::string text =
      "/begin PROJECT P \"\" /begin MODULE M \"\"\n"
      "/begin MOD_PAR \"\" /begin MEMORY_SEGMENT RAM \"\" DATA RAM INTERN 0 16 \xE2\x80\x93"
      "1.0 -1 -1 -1 -1\n"
      "/end MEMORY_SEGMENT /end MOD_PAR\n"
      "/end MODULE /end PROJECT";
  EXPECT_EQ(ParseText(text), 0);
  int en_dash_warnings = 0;
  // A bool adds as 0 or 1, so this counts the warnings with code 114.
  for (const auto& w : Rec().warnings) en_dash_warnings += w.code == 114;
  EXPECT_EQ(en_dash_warnings, 1);
}

}  // namespace
}  // namespace asap2_test
