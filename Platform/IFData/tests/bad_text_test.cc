// Texts that do not follow the syntax: each fails with a numbered line and a
// message that names what was wrong, and leaves the model as it was.
#include <gtest/gtest.h>

#include <string>

#include "ifdata/ifdata_ccp.h"
#include "ifdata/ifdata_dump.h"
#include "ifdata/ifdata_nux.h"

namespace {

// One text that must fail: the result code Parse_IF_DATA must return, and a piece of the expected
// error message.
struct BadText {
  const char* text;
  int result;
  const char* error;  // the whole error, or a part of it
};

const BadText kBadCcpTexts[] = {
    {"/begin SOURCE \"a\" 0", QVIFDataSyntaxError,
     "line 1: SOURCE rate: a number from -2147483648 to 2147483647 expected, found the end of the "
     "text"},
    {"/begin RASTER \"a\" \"b\" 300 1 1 /end RASTER", QVIFDataSyntaxError,
     "RASTER id: a number from 0 to 255 expected, found \"300\""},
    {"/begin TP_BLOB 1 2 3 4 5 6 SYNC_EDGE TRIPLE /end TP_BLOB", QVIFDataSyntaxError,
     "SYNC_EDGE: one of SINGLE (0), DUAL (1) expected, found \"TRIPLE\""},
    {"/begin TP_BLOB 1 2 3 4 5 6\n SYNC_EDGE 2 /end TP_BLOB", QVIFDataSyntaxError,
     "line 2: SYNC_EDGE: one of"},
    {"/begin TP_BLOB -1 2 3 4 5 6 /end TP_BLOB", QVIFDataSyntaxError,
     "TP_BLOB CCP version: a number from 0 to 4294967295 expected, found \"-1\""},
    {"/begin TP_BLOB 1 2 3 4 5 6 BAUDRATE 12abc /end TP_BLOB", QVIFDataSyntaxError,
     "BAUDRATE: a number"},
    {"/begin CHECKSUM \"a\" /end SEED_KEY", QVIFDataSyntaxError,
     "\"/end CHECKSUM\" expected, found \"/end\" \"SEED_KEY\""},
    {"/begin CHECKSUM\n\"abc /end CHECKSUM", QVIFDataSyntaxError, "line 2: string not closed"},
    {"/* open comment", QVIFDataSyntaxError, "line 1: comment not closed"},
    {"/begin IF_DATA XCP /end IF_DATA", QVIFDataWrongIFData,
     "IF_DATA ASAP1B_CCP expected, found IF_DATA \"XCP\""},
    {"/begin IF_DATA ASAP1B_CCP /begin CHECKSUM \"a\" /end CHECKSUM", QVIFDataSyntaxError,
     "\"/end IF_DATA\" expected, found the end of the text"},
    {"/end CHECKSUM", QVIFDataSyntaxError, "/end without its /begin"},
    {"/begin CHECKSUM \"a\" /end CHECKSUM 42", QVIFDataSyntaxError,
     "ASAP1B_CCP: a tag or /begin expected, found \"42\""},
    {"/begin IF_DATA ASAP1B_CCP /end IF_DATA more", QVIFDataSyntaxError,
     "text after the end of the IF_DATA: \"more\""},
    {"/begin VENDOR 1 /begin INNER 2", QVIFDataSyntaxError, "block \"VENDOR\" not closed"},
    {"/begin SOURCE \"ok\" 0 0 /end SOURCE /begin RASTER", QVIFDataSyntaxError,
     "RASTER name: a string expected, found the end of the text"},
    {"/begin SOURCE \"a\" 0 0 /begin QP_BLOB /end QP_BLOB /end SOURCE", QVIFDataSyntaxError,
     "QP_BLOB DAQ list number: a number"},
    {"/begin", QVIFDataSyntaxError, "a block name expected after /begin"},
};

// For each case, the model is filled with known content and dumped, then fed the bad text. The
// test checks the result code and the message, and that a second dump still equals the first, so a
// failed parse must leave the model exactly as it was.
TEST(BadTextTest, CcpTextFailsClearlyAndChangesNothing) {
  for (const BadText& bad : kBadCcpTexts) {
    SCOPED_TRACE(bad.text);
    // A fresh model for each case keeps a case's effects from carrying into the next one.
    QVCIFDataCCP model;
    // The seed content makes a clear or a partial write by the failing parse show up as a
    // difference between the two dumps.
    ASSERT_EQ(model.Parse_IF_DATA("/begin SOURCE \"kept\" 1 2 /end SOURCE "
                                  "/begin CHECKSUM \"kept.dll\" /end CHECKSUM"),
              0);
    std::string before;
    ASSERT_EQ(QVDumpIFData(model, before), 0);
    EXPECT_EQ(model.Parse_IF_DATA(bad.text), bad.result);
    EXPECT_NE(model.GetParseError().find(bad.error), std::string::npos) << model.GetParseError();
    // rfind with position 0 is a starts-with test: every CCP error, even where the case gives only
    // a middle part of it, must begin with its line number.
    EXPECT_EQ(model.GetParseError().rfind("line ", 0), 0u) << model.GetParseError();
    std::string after;
    ASSERT_EQ(QVDumpIFData(model, after), 0);
    EXPECT_EQ(before, after);
  }
}

// These cases are read by the PLO model. Its SOURCE needs a trigger type after the two numbers,
// its QUORVEL_SERVICES needs an eleventh number, and an IF_DATA named NUX_VRA1 is refused as the
// wrong IF_DATA.
const BadText kBadNuxTexts[] = {
    {"/begin TP_BLOB 1 2 3 4 \"a\" /end TP_BLOB", QVIFDataSyntaxError,
     "TP_BLOB device type: a string expected, found /end"},
    {"/begin SOURCE \"s\" 1 2 /end SOURCE", QVIFDataSyntaxError,
     "SOURCE trigger type: a number from"},
    {"/begin TP_BLOB 1 2 3 4 a b c d e 0 /begin QUORVEL_SERVICES 1 2 3 4 5 6 7 8 9 10 "
     "/end QUORVEL_SERVICES /end TP_BLOB",
     QVIFDataSyntaxError, "QUORVEL_SERVICES bits per sub-interrupt: a number"},
    {"/begin TP_BLOB 1 2 3 4 a b c d e 0 CODE_CHK 1 2 3 /end TP_BLOB", QVIFDataSyntaxError,
     "CODE_CHK code length in DAQ RAM: a number"},
    {"/begin IF_DATA NUX_VRA1 /end IF_DATA", QVIFDataWrongIFData,
     "IF_DATA NUX_PLO1 expected, found IF_DATA \"NUX_VRA1\""},
};

TEST(BadTextTest, NuxTextFailsClearlyAndChangesNothing) {
  for (const BadText& bad : kBadNuxTexts) {
    SCOPED_TRACE(bad.text);
    QVCIFDataPLO model;
    // The PLO SOURCE takes three numbers after the name, one more than the CCP SOURCE. The NUX
    // parser's extra first argument is passed as null.
    ASSERT_EQ(model.Parse_IF_DATA(nullptr, "/begin SOURCE \"kept\" 1 2 3 /end SOURCE"), 0);
    std::string before;
    ASSERT_EQ(QVDumpIFData(model, before), 0);
    EXPECT_EQ(model.Parse_IF_DATA(nullptr, bad.text), bad.result);
    EXPECT_NE(model.GetParseError().find(bad.error), std::string::npos) << model.GetParseError();
    std::string after;
    ASSERT_EQ(QVDumpIFData(model, after), 0);
    EXPECT_EQ(before, after);
  }
}

// Both parsers return QVIFDataNullArgument for a null text rather than treating it as empty.
TEST(BadTextTest, NullTextIsRefused) {
  QVCIFDataCCP ccp;
  EXPECT_EQ(ccp.Parse_IF_DATA(nullptr), QVIFDataNullArgument);
  QVCIFDataVRA vra;
  EXPECT_EQ(vra.Parse_IF_DATA(nullptr, nullptr), QVIFDataNullArgument);
}

// An empty text and an empty IF_DATA block both succeed, and afterward the model has no sources
// and no TP blob.
TEST(BadTextTest, EmptyTextIsAnEmptyIFData) {
  QVCIFDataCCP model;
  EXPECT_EQ(model.Parse_IF_DATA(""), 0);
  EXPECT_EQ(model.Parse_IF_DATA("/begin IF_DATA ASAP1B_CCP /end IF_DATA"), 0);
  EXPECT_EQ(model.GetNumberOfSources(), 0);
  EXPECT_EQ(model.GetTPBlob(), nullptr);
}

}  // namespace
