// The module end of the measurements: scalings attached by exact name,
// unknown conversions reported and their objects removed, the module byte
// order for measurements without their own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "measurement_fixture.h"
#include "qvddapi/qvddhost.h"

using namespace qvddapi;
using namespace meastest;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::Optional;

namespace {

using MeasurementModuleEnd = MeasurementTest;

// Conversion names must match exactly, so "cm" does not find CM. Unknown therefore gets an 8468
// with the missing name, and its variable and value block are removed, leaving no "_###_" object
// in the dump. NO_COMPU_METHOD is accepted as a scaling.
TEST_F(MeasurementModuleEnd, UnknownConversionIsReportedAndItsObjectsRemoved) {
  ASSERT_EQ(
      ImportModule(Measurement("Known", "      ECU_ADDRESS 0\n") +
                   Measurement("Unknown", "      ECU_ADDRESS 0\n", "UWORD", "cm") +
                   Measurement("Default", "      ECU_ADDRESS 0\n", "UWORD", "NO_COMPU_METHOD")),
      1);
  EXPECT_THAT(MessagesNumbered(8468), ElementsAre(Msg{3, 8468, "Unknown", "cm"}));
  EXPECT_EQ(Variable("Unknown"), kDDNoHandle);
  EXPECT_EQ(ValueBlock("Unknown"), kDDNoHandle);
  EXPECT_THAT(QvDDDumpText(), Not(HasSubstr("_###_")));
  EXPECT_THAT(RefName(Variable("Known"), "Scaling"), Optional(std::string("CM")));
  EXPECT_THAT(RefName(Variable("Default"), "Scaling"), Optional(std::string("NO_COMPU_METHOD")));
  EXPECT_NE(ValueBlock("Known"), kDDNoHandle);
}

// MOD_COMMON MSB_LAST (-1) reaches only the measurement without its own BYTE_ORDER; the
// measurement with MSB_FIRST stays 0.
TEST_F(MeasurementModuleEnd, ModuleByteOrderGoesOnlyToMeasurementsWithoutTheirOwn) {
  ASSERT_EQ(ImportModule("    /begin MOD_COMMON \"\"\n      BYTE_ORDER MSB_LAST\n"
                         "    /end MOD_COMMON\n" +
                         Measurement("Inherits", "      ECU_ADDRESS 0\n") +
                         Measurement("Own", "      ECU_ADDRESS 0\n      BYTE_ORDER MSB_FIRST\n")),
            1);
  EXPECT_THAT(I32(Variable("Inherits"), "ByteOrder"), Optional(-1));
  EXPECT_THAT(I32(Variable("Own"), "ByteOrder"), Optional(0));
}

// Both modules hold a Speed, but only the Gearbox one names a missing conversion. The removal
// therefore empties Gearbox's Variables group and leaves Engine's Speed in place.
TEST_F(MeasurementModuleEnd, EachModuleWritesOnlyItsOwnMeasurements) {
  const std::string text =
      "ASAP2_VERSION 1 61\n/begin PROJECT P \"\"\n"
      "  /begin MODULE Engine \"\"\n" +
      Measurement("Speed", "      ECU_ADDRESS 0\n", "UWORD", "NO_COMPU_METHOD") +
      "  /end MODULE\n  /begin MODULE Gearbox \"\"\n" +
      Measurement("Speed", "      ECU_ADDRESS 0\n", "UWORD", "missing") +
      "  /end MODULE\n/end PROJECT\n";
  ASSERT_EQ(ImportText(text), 1);
  EXPECT_THAT(MessagesNumbered(8468), ElementsAre(Msg{3, 8468, "Speed", "missing"}));
  EXPECT_NE(Variable("Speed"), kDDNoHandle);  // Engine's stays
  // Path from the root to the Gearbox subsystem's variable group; zero children means its Speed
  // was removed.
  EXPECT_EQ(QVCDDObject(kDDRootHandle)
                .GetChildByPath("Subsystems/Gearbox/Module/Variables", 0)
                .GetNumOfChildren(),
            0u);
}

}  // namespace
