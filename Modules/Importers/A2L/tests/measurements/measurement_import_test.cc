// MEASUREMENTs through the real parser: the variable with its properties,
// value block, class and scaling; the keywords reported and the
// measurements refused; sizes, addresses, bit masks, formats and limits.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "measurement_fixture.h"

using namespace qvddapi;
using namespace meastest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Optional;

namespace {

using MeasurementImport = MeasurementTest;

// Imports one MEASUREMENT that uses every option the dictionary keeps and checks where each lands.
// BIT_MASK 0xF00 sets bits 8 to 11, which gives StartBit 8 and NumberOfBits 4. The limits "100 0"
// come back as Min 0 and Max 100. READ_WRITE selects the class DISPWRITE, MSB_FIRST is stored as
// byte order 0, and MAX_REFRESH 3 10 gives unit 3 and rate 10.
TEST_F(MeasurementImport, FullMeasurementBecomesVariableWithValueBlockClassAndScaling) {
  ASSERT_EQ(ImportModule(Measurement("Speed",
                                     "      ECU_ADDRESS 0x1A2B0\n"
                                     "      BIT_MASK 0xF00\n"
                                     "      BYTE_ORDER MSB_FIRST\n"
                                     "      FORMAT \"%8.3\"\n"
                                     "      DISPLAY_IDENTIFIER speed_display\n"
                                     "      ERROR_MASK 0x8000\n"
                                     "      MAX_REFRESH 3 10\n"
                                     "      READ_WRITE\n",
                                     "UWORD", "CM", "100 0")),
            1);
  const DDHandle v = Variable("Speed");
  ASSERT_NE(v, kDDNoHandle);
  EXPECT_THAT(Text(v, "Description"), Optional(std::string("long Speed")));
  EXPECT_THAT(RefName(v, "Type"), Optional(std::string("UWORD")));
  EXPECT_THAT(RefName(v, "Class"), Optional(std::string("DISPWRITE")));
  EXPECT_THAT(RefName(v, "Scaling"), Optional(std::string("CM")));
  EXPECT_THAT(Text(v, "Address"), Optional(std::string("1a2b0")));
  EXPECT_THAT(U32(v, "StartBit"), Optional(8u));
  EXPECT_THAT(U32(v, "NumberOfBits"), Optional(4u));
  EXPECT_THAT(I32(v, "ByteOrder"), Optional(0));
  EXPECT_THAT(F64(v, "Min"), Optional(0.0));
  EXPECT_THAT(F64(v, "Max"), Optional(100.0));
  EXPECT_THAT(Text(v, "DisplayIdentifier"), Optional(std::string("speed_display")));
  EXPECT_THAT(U32(v, "Resolution"), Optional(1u));
  EXPECT_THAT(F64(v, "Accuracy"), Optional(0.5));
  EXPECT_THAT(U32(v, "ErrorMask"), Optional(0x8000u));
  EXPECT_THAT(Text(v, "Format"), Optional(std::string("%8.3f")));
  EXPECT_THAT(F64(v, "MaxRefreshRate"), Optional(10.0));
  EXPECT_THAT(I32(v, "MaxRefreshUnit"), Optional(3));
  const DDHandle block = ValueBlock("Speed");
  ASSERT_NE(block, kDDNoHandle);
  EXPECT_THAT(I32(block, "BlockType"), Optional(200));
  // The block's Value child must point back to the variable through VariableRef, which ties this
  // block to this variable.
  const DDHandle value = QVCDDObject(block).GetChildByPath("Value", 1).GetHandle();
  DDHandle ref = kDDNoHandle;
  EXPECT_EQ(QVCDDObject(value).ReadDDHandleFromDDK("VariableRef", &ref), DD_OK);
  EXPECT_EQ(ref, v);
  // A complete measurement raises none of the messages that the tests below provoke: 8421 for
  // keywords, 8466 and 8469 for bit masks, 8467 for formats, 8468 for conversions and 8470 for
  // dimensions.
  for (int number : {8421, 8466, 8467, 8468, 8469, 8470})
    EXPECT_THAT(MessagesNumbered(number), IsEmpty());
}

// Each row: options, whether the variable is made, the 8421 texts.
struct KeywordCase {
  // Passed to SCOPED_TRACE so that a failure names its row.
  const char* label;
  // Text placed among the MEASUREMENT's keywords. An empty string means there is no ECU_ADDRESS at
  // all.
  std::string options;
  std::string type;
  // The variable and its value block are expected together: both are made or both are missing.
  bool created;
  // Compared as a whole vector, so the order of the reports counts. That order is not the order of
  // the keywords in the text, as the ignored-keywords row shows.
  std::vector<std::string> reports;  // text1 of 8421, text2 after '|'
};

// Each row imports one MEASUREMENT named M into a fresh dictionary. A missing ECU_ADDRESS,
// VIRTUAL, A_UINT64 or an unknown data type refuses the variable. ECU_ADDRESS_EXTENSION,
// BIT_OPERATION and a pointer ADDRESS_TYPE are only reported, and ADDRESS_TYPE DIRECT is taken
// without a report.
TEST_F(MeasurementImport, KeywordsTheDictionaryCannotHoldAreReported) {
  const std::vector<KeywordCase> cases = {
      {"no address",
       "",
       "UWORD",
       false,
       {"MEASUREMENT 'M': keyword 'ECU_ADDRESS  -> not defined'|No variable created."}},
      {"virtual without address",
       "      /begin VIRTUAL Other\n      /end VIRTUAL\n",
       "UWORD",
       false,
       {"MEASUREMENT 'M': keyword 'VIRTUAL'|No variable created.",
        "MEASUREMENT 'M': keyword 'ECU_ADDRESS  -> not defined'|No variable created."}},
      {"ignored keywords",
       "      ECU_ADDRESS 0x10\n      ECU_ADDRESS_EXTENSION 2\n"
       "      /begin BIT_OPERATION\n        RIGHT_SHIFT 4\n      /end BIT_OPERATION\n",
       "UWORD",
       true,
       {"MEASUREMENT 'M': keyword 'BIT_OPERATION'|The keyword is ignored.",
        "MEASUREMENT 'M': keyword 'ECU_ADDRESS_EXTENSION'|The keyword is ignored."}},
      {"pointer address",
       "      ECU_ADDRESS 0x10\n      ADDRESS_TYPE PLONG\n",
       "UWORD",
       true,
       {"MEASUREMENT 'M': keyword 'ADDRESS_TYPE'|The keyword is ignored."}},
      {"direct address", "      ECU_ADDRESS 0x10\n      ADDRESS_TYPE DIRECT\n", "UWORD", true, {}},
      {"64-bit type",
       "      ECU_ADDRESS 0x10\n",
       "A_UINT64",
       false,
       {"MEASUREMENT 'M': keyword 'A_UINT64'|No variable created."}},
      {"unknown type",
       "      ECU_ADDRESS 0x10\n",
       "NO_TYPE",
       false,
       {"MEASUREMENT 'M': keyword 'Datatype -> unknown'|No variable created."}},
  };
  for (const KeywordCase& c : cases) {
    SCOPED_TRACE(c.label);
    // A new dictionary per row, so the lookups of M find only this row's objects.
    ASSERT_EQ(QvDDNew(), DD_OK);
    // Clears the previous row's messages, which would otherwise be compared too.
    QvDDClearMessages();
    // The import itself succeeds even when the variable is refused; the refusal shows only in the
    // dictionary and in the messages.
    ASSERT_EQ(ImportModule(Measurement("M", c.options, c.type)), 1);
    EXPECT_EQ(Variable("M") != kDDNoHandle, c.created);
    EXPECT_EQ(ValueBlock("M") != kDDNoHandle, c.created);
    std::vector<std::string> reports;
    for (const Msg& m : MessagesNumbered(8421)) {
      EXPECT_EQ(m.type, 3);
      // Joined with '|' so that each message matches one string of the row.
      reports.push_back(m.text1 + "|" + m.text2);
    }
    EXPECT_EQ(reports, c.reports);
  }
}

// MATRIX_DIM gives a three-entry ArrayWidth and ARRAY_SIZE gives a scalar Width. A dimension below
// 1 is reported with 8470, naming its axis, and is replaced by 1. All dimensions of 1 give no
// width at all. With both keywords, MATRIX_DIM wins, a missing third dimension becomes 1, and
// ARRAY_SIZE is reported as a keyword.
TEST_F(MeasurementImport, MatrixDimAndArraySizeGiveTheWidths) {
  ASSERT_EQ(ImportModule(Measurement("Zero", "      ECU_ADDRESS 0\n      MATRIX_DIM 0 4 1\n") +
                         Measurement("Negative", "      ECU_ADDRESS 0\n      MATRIX_DIM -2 0 3\n") +
                         Measurement("One", "      ECU_ADDRESS 0\n      MATRIX_DIM 1 1 1\n") +
                         Measurement("Array", "      ECU_ADDRESS 0\n      ARRAY_SIZE 5\n") +
                         Measurement("Both",
                                     "      ECU_ADDRESS 0\n      ARRAY_SIZE 5\n"
                                     "      MATRIX_DIM 2 3\n")),
            1);
  // Only the dimensions below 1 are reported, in measurement order and then in axis order: Zero's
  // X, then Negative's X and Y.
  EXPECT_THAT(MessagesNumbered(8470),
              ElementsAre(Msg{3, 8470, "Zero", "X"}, Msg{3, 8470, "Negative", "X"},
                          Msg{3, 8470, "Negative", "Y"}));
  EXPECT_EQ(ArrayWidth(Variable("Zero")), (std::vector<std::uint32_t>{1, 4, 1}));
  EXPECT_EQ(ArrayWidth(Variable("Negative")), (std::vector<std::uint32_t>{1, 1, 3}));
  EXPECT_THAT(ArrayWidth(Variable("One")), IsEmpty());
  EXPECT_EQ(U32(Variable("One"), "Width"), std::nullopt);
  EXPECT_THAT(U32(Variable("Array"), "Width"), Optional(5u));
  EXPECT_THAT(ArrayWidth(Variable("Array")), IsEmpty());
  EXPECT_EQ(ArrayWidth(Variable("Both")), (std::vector<std::uint32_t>{2, 3, 1}));
  EXPECT_EQ(U32(Variable("Both"), "Width"), std::nullopt);
  EXPECT_THAT(MessagesAbout(8421, "MEASUREMENT 'Both': keyword 'ARRAY_SIZE'"),
              ::testing::SizeIs(1));
}

// ECU_ADDRESS values up to 0xFFFFFFFF are kept unsigned, so 0x80000000 does not turn negative, and
// 0 is written as a single digit.
TEST_F(MeasurementImport, AddressesAreUnsignedLowerCaseHexadecimal) {
  ASSERT_EQ(ImportModule(Measurement("A", "      ECU_ADDRESS 0x1A2B0\n") +
                         Measurement("B", "      ECU_ADDRESS 0x80000000\n") +
                         Measurement("C", "      ECU_ADDRESS 0xFFFFFFFF\n") +
                         Measurement("D", "      ECU_ADDRESS 0\n")),
            1);
  EXPECT_THAT(Text(Variable("A"), "Address"), Optional(std::string("1a2b0")));
  EXPECT_THAT(Text(Variable("B"), "Address"), Optional(std::string("80000000")));
  EXPECT_THAT(Text(Variable("C"), "Address"), Optional(std::string("ffffffff")));
  EXPECT_THAT(Text(Variable("D"), "Address"), Optional(std::string("0")));
}

// The start bit is the lowest set bit of the mask, and the count runs up to the highest set bit,
// both within the width of the data type. For example, 0x0505 on UWORD sets bits 0, 2, 8 and 10,
// giving start 0, count 11 and an 8469 for the gaps. A zero mask covers all 16 bits. On UBYTE,
// 0x1F0 is cut at bit 7, giving start 4 and count 4, while 0x100 has no bit inside the type and
// gets warning 8466 and no bit fields.
TEST_F(MeasurementImport, BitMasksGiveStartBitAndCountOverTheTypeWidth) {
  struct Case {
    const char* name;
    const char* type;
    const char* mask;
    std::optional<std::uint32_t> start, count;
    bool gaps, warning;
  };
  const std::vector<Case> cases = {
      {"Nibble", "UWORD", "0xF00", 8u, 4u, false, false},
      {"Gaps", "UWORD", "0x0505", 0u, 11u, true, false},
      {"Zero", "UWORD", "0", 0u, 16u, false, false},
      {"High", "ULONG", "0x80000000", 31u, 1u, false, false},
      {"Outside", "UBYTE", "0x100", std::nullopt, std::nullopt, false, true},
      {"Partly", "UBYTE", "0x1F0", 4u, 4u, false, false},
  };
  // All rows go into one module, so their messages are told apart by the measurement name.
  std::string text;
  for (const Case& c : cases)
    text += Measurement(c.name, std::string("      ECU_ADDRESS 0\n      BIT_MASK ") + c.mask + "\n",
                        c.type);
  ASSERT_EQ(ImportModule(text), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DDHandle v = Variable(c.name);
    ASSERT_NE(v, kDDNoHandle);
    EXPECT_EQ(U32(v, "StartBit"), c.start);
    EXPECT_EQ(U32(v, "NumberOfBits"), c.count);
    EXPECT_EQ(MessagesAbout(8469, c.name).size(), c.gaps ? 1u : 0u);
    const std::vector<Msg> warnings = MessagesAbout(8466, c.name);
    if (c.warning)
      EXPECT_THAT(warnings, ElementsAre(Msg{3, 8466, c.name, "BitMask"}));
    else
      EXPECT_THAT(warnings, IsEmpty());
  }
}

// A FORMAT with no conversion letter, such as "%8.3", gets f appended, and one with a letter is
// kept as it is. An empty FORMAT is stored like no FORMAT, so the property is absent. None of
// these raises 8467.
TEST_F(MeasurementImport, FormatsGetAConversionLetterAndEmptyOnesCountAsAbsent) {
  ASSERT_EQ(ImportModule(Measurement("Fixed", "      ECU_ADDRESS 0\n      FORMAT \"%8.3\"\n") +
                         Measurement("Exp", "      ECU_ADDRESS 0\n      FORMAT \"%5.2e\"\n") +
                         Measurement("Int", "      ECU_ADDRESS 0\n      FORMAT \"%4d\"\n") +
                         Measurement("Empty", "      ECU_ADDRESS 0\n      FORMAT \"\"\n") +
                         Measurement("None", "      ECU_ADDRESS 0\n")),
            1);
  EXPECT_THAT(Text(Variable("Fixed"), "Format"), Optional(std::string("%8.3f")));
  EXPECT_THAT(Text(Variable("Exp"), "Format"), Optional(std::string("%5.2e")));
  EXPECT_THAT(Text(Variable("Int"), "Format"), Optional(std::string("%4d")));
  EXPECT_EQ(Text(Variable("Empty"), "Format"), std::nullopt);
  EXPECT_EQ(Text(Variable("None"), "Format"), std::nullopt);
  EXPECT_THAT(MessagesNumbered(8467), IsEmpty());
}

// The limits "100 0" are swapped into Min 0 and Max 100, and the equal limits -5 -5 are kept.
// Without READ_WRITE the class is DISP.
TEST_F(MeasurementImport, LimitsAreOrderedAndReadWriteSelectsTheClass) {
  ASSERT_EQ(
      ImportModule(Measurement("Swapped", "      ECU_ADDRESS 0\n", "SWORD", "CM", "100 0") +
                   Measurement("Equal", "      ECU_ADDRESS 0\n", "FLOAT64_IEEE", "CM", "-5 -5")),
      1);
  EXPECT_THAT(F64(Variable("Swapped"), "Min"), Optional(0.0));
  EXPECT_THAT(F64(Variable("Swapped"), "Max"), Optional(100.0));
  EXPECT_THAT(F64(Variable("Equal"), "Min"), Optional(-5.0));
  EXPECT_THAT(RefName(Variable("Swapped"), "Class"), Optional(std::string("DISP")));
  EXPECT_THAT(RefName(Variable("Equal"), "Type"), Optional(std::string("FLOAT64_IEEE")));
}

// A second MEASUREMENT with the same name is reported with 8430, giving the keyword and the name,
// and does not replace the first: the address stays 0x10, written as 10.
TEST_F(MeasurementImport, TakenNameKeepsTheFirstMeasurement) {
  ASSERT_EQ(ImportModule(Measurement("Twice", "      ECU_ADDRESS 0x10\n") +
                         Measurement("Twice", "      ECU_ADDRESS 0x20\n")),
            1);
  EXPECT_THAT(MessagesNumbered(8430), ElementsAre(Msg{3, 8430, "MEASUREMENT", "Twice"}));
  EXPECT_THAT(Text(Variable("Twice"), "Address"), Optional(std::string("10")));
}

}  // namespace
