// Failures of the data dictionary while a MEASUREMENT is written: an
// optional property is a warning and the measurement stays; a required one,
// the value block or the scaling remove every object of the measurement.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "measurement_fixture.h"
#include "qvddapi/qvddfault.h"
#include "qvddapi/qvddhost.h"

using namespace qvddapi;
using namespace meastest;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

using MeasurementFault = MeasurementTest;

// Sets every optional property so that each setter named in the case table is really called,
// including a CCP IF_DATA with a KP_BLOB.
constexpr char kAllOptions[] =
    "      ECU_ADDRESS 0x100\n      BIT_MASK 0xFF\n      BYTE_ORDER MSB_LAST\n"
    "      FORMAT \"%6.1\"\n      DISPLAY_IDENTIFIER shown\n      ERROR_MASK 1\n"
    "      MAX_REFRESH 3 1\n"
    "      /begin IF_DATA ASAP1B_CCP\n        KP_BLOB 0 0x100 2\n      /end IF_DATA\n";
// Without BYTE_ORDER the byte order is set only at module end, which the last case uses.
constexpr char kNoByteOrder[] = "      ECU_ADDRESS 0x100\n";

// kept says whether the variable and the value block of "M" survive the fault.
struct Case {
  const char* op;             // the call that fails on the object named "M"
  const char* options;        // the MEASUREMENT's options
  std::vector<Msg> messages;  // the messages about "M" that follow
  bool kept;
};

// text1 of the 8550 and 8554 messages, which carry "M" in text2.
const std::string kVar = "Variable object corresponding to MEASUREMENT ";
const std::string kBlock = "Block(View) object corresponding to MEASUREMENT ";

// Each case starts from a cleared fault list, a fresh dictionary and an empty message stack, then
// fails only the one call on the object named "M".
TEST_F(MeasurementFault, OptionalPropertiesWarnRequiredOnesRemoveTheMeasurement) {
  const std::vector<Case> cases = {
      {"SetDescription", kAllOptions, {{3, 8466, "M", "Description"}}, true},
      {"SetType", kAllOptions, {{3, 8467, "M", "Type"}}, false},
      {"SetClass", kAllOptions, {{3, 8467, "M", "Class"}}, false},
      {"SetAddress", kAllOptions, {{3, 8467, "M", "Address"}}, false},
      {"SetStartBit", kAllOptions, {{3, 8466, "M", "BitMask"}}, true},
      {"SetNumberOfBits", kAllOptions, {{3, 8466, "M", "BitMask"}}, true},
      {"SetByteOrder", kAllOptions, {{3, 8467, "M", "ByteOrder"}}, false},
      {"SetValueToEmpty", kAllOptions, {{3, 8466, "M", "Value"}}, true},
      {"SetMax", kAllOptions, {{3, 8467, "M", "Min/Max"}}, false},
      {"SetDisplayIdentifier", kAllOptions, {{3, 8466, "M", "DisplayIdentifier"}}, true},
      {"SetCurrentValueToEmpty", kAllOptions, {{3, 8466, "M", "CurrentValue"}}, true},
      {"SetResolution", kAllOptions, {{3, 8467, "M", "Resolution"}}, false},
      {"SetAccuracy", kAllOptions, {{3, 8467, "M", "Accuracy"}}, false},
      {"SetErrorMask", kAllOptions, {{3, 8466, "M", "ErrorMask"}}, true},
      {"SetFormat", kAllOptions, {{3, 8467, "M", "Format"}}, false},
      {"SetMaxRefreshRate", kAllOptions, {{3, 8466, "M", "MaxRefreshRate"}}, true},
      {"SetMaxRefreshUnit", kAllOptions, {{3, 8466, "M", "MaxRefreshUnit"}}, true},
      {"WriteUInt32Scalar2DDK", kAllOptions, {{3, 8466, "M", "IF_DATA"}}, true},
      {"Create", kAllOptions, {{3, 8550, kVar, "M"}}, false},
      {"AddBlockObject", kAllOptions, {{3, 8550, kBlock, "M"}, {3, 8554, kVar, "M"}}, false},
      {"SetBlockType", kAllOptions, {{3, 8550, kBlock, "M"}, {3, 8554, kVar, "M"}}, false},
      // Module end.
      {"SetScaling", kAllOptions, {{3, 8467, "M", "Scaling"}}, false},
      {"SetByteOrder", kNoByteOrder, {{3, 8467, "M", "ByteOrder"}}, false},
  };
  for (const Case& c : cases) {
    // SetByteOrder appears twice, so the trace tells the cases apart by comparing the options
    // pointer with kNoByteOrder.
    SCOPED_TRACE(std::string(c.op) + (c.options == kNoByteOrder ? " at module end" : ""));
    QvDDFaultClear();
    ASSERT_EQ(QvDDNew(), DD_OK);
    QvDDClearMessages();
    QvDDFaultInjectByName(c.op, "M", DD_ERR_OUT_OF_MEMORY);
    // A fault in one measurement must not fail the import; the measurement "Other" is imported
    // after "M".
    ASSERT_EQ(ImportModule(Measurement("M", c.options) +
                           Measurement("Other", "      ECU_ADDRESS 0x200\n")),
              1);
    std::vector<Msg> about;
    // Only messages naming "M" in either text are kept, and they must equal the expected list in
    // number and order.
    for (const Msg& m : Messages())
      if (m.text1 == "M" || m.text2 == "M") about.push_back(m);
    EXPECT_EQ(about, c.messages);
    // The variable and its value block are kept or removed together.
    EXPECT_EQ(Variable("M") != kDDNoHandle, c.kept);
    EXPECT_EQ(ValueBlock("M") != kDDNoHandle, c.kept);
    if (c.kept) {
      // A kept measurement still gets its scaling despite the fault.
      EXPECT_TRUE(RefName(Variable("M"), "Scaling").has_value());
    }
    // "Other" must still be made, so a fault on "M" does not stop later measurements.
    EXPECT_NE(Variable("Other"), kDDNoHandle);
    EXPECT_THAT(QvDDDumpText(), Not(HasSubstr("_###_")));
  }
}

}  // namespace
