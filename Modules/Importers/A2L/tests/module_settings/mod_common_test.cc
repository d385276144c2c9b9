// MOD_COMMON through the real parser: deposit, byte order and alignments held
// for the module end, written as "GlobalByteOrder" and as the alignments of
// the subsystem's and the target's base types, with the defaults for a
// MODULE without MOD_COMMON.
#include <gmock/gmock.h>

#include "module_settings_fixture.h"
#include "qvddapi/qvddfault.h"
#include "src/handler_instances.h"

using namespace qvddapi;
using ::testing::ElementsAre;

namespace mstest {
namespace {

// The order in which ElementsAre compares the alignments: byte, word, long and the two float
// widths, with signed before unsigned.
const char* const kAlignmentNames[] = {"Int8",  "UInt8",  "Int16",   "UInt16",
                                       "Int32", "UInt32", "Float32", "Float64"};
// Base types that MOD_COMMON has no alignment keyword for; both base-type objects must hold -1 for
// them.
const char* const kUnknownNames[] = {"Bitfield", "Bool", "Enum", "Int", "UInt", "Union", "Pointer"};

// The Int8 ... Float64 alignments of `base_types`.
std::vector<std::int32_t> Alignments(DDHandle base_types) {
  std::vector<std::int32_t> values;
  for (const char* name : kAlignmentNames) values.push_back(Int32(base_types, name));
  return values;
}

// Returns 99 when the property cannot be read, because the status is ignored and 99 is neither
// byte order.
std::int8_t GlobalByteOrder(DDHandle subsystem) {
  std::int8_t value = 99;
  (void)QVCDDObject(subsystem).ReadInt8ScalarFromDDK("GlobalByteOrder", &value);
  return value;
}

// An empty module body has no MOD_COMMON. Even so, both base-type objects get 1, 1, 2, 2, 4, 4, 4,
// 4, the byte order is 0 and the deposit mode is absolute.
TEST_F(ModuleSettingsTest, AModuleWithoutModCommonWritesTheDefaults) {
  ASSERT_EQ(ImportModule(""), 1);
  for (DDHandle types : {Child(Subsystem(), "BaseTypes"), Child(Build(), "TargetBaseTypes")}) {
    EXPECT_THAT(Alignments(types), ElementsAre(1, 1, 2, 2, 4, 4, 4, 4));
    for (const char* name : kUnknownNames) EXPECT_EQ(Int32(types, name), -1) << name;
  }
  EXPECT_EQ(GlobalByteOrder(Subsystem()), 0);
  EXPECT_EQ(ModCommon().GetDepositMode(), kDepositAbsolute);
}

// LITTLE_ENDIAN and MSB_LAST give -1, BIG_ENDIAN and MSB_FIRST give 0, and a MOD_COMMON without
// BYTE_ORDER also gives 0.
TEST_F(ModuleSettingsTest, ByteOrderCodesGiveTheModuleByteOrder) {
  const struct {
    const char* byte_order;  // empty: no BYTE_ORDER
    std::int8_t expected;
  } cases[] = {
      {"LITTLE_ENDIAN", -1}, {"BIG_ENDIAN", 0}, {"MSB_LAST", -1}, {"MSB_FIRST", 0}, {"", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.byte_order);
    // A fresh dictionary per row, so Subsystem() finds this row's module.
    ASSERT_EQ(QvDDNew(), DD_OK);
    const std::string keyword = *c.byte_order ? std::string("BYTE_ORDER ") + c.byte_order : "";
    ASSERT_EQ(ImportModule("/begin MOD_COMMON \"\" " + keyword + " /end MOD_COMMON"), 1);
    EXPECT_EQ(GlobalByteOrder(Subsystem()), c.expected);
  }
}

// Engine's MOD_COMMON sets each alignment pair on both base-type objects; for example,
// ALIGNMENT_WORD 4 gives Int16 and UInt16 the value 4. Gearbox has no MOD_COMMON and is back to
// the defaults. BYTE_ORDER and the alignments are taken without a report, while DEPOSIT
// DIFFERENCE, S_REC_LAYOUT and DATA_SIZE are each reported once, in text order.
TEST_F(ModuleSettingsTest, SettingsApplyToTheirModuleOnlyAndIgnoredKeywordsAreReported) {
  const std::string text =
      "ASAP2_VERSION 1 61\n/begin PROJECT P \"\"\n"
      "  /begin MODULE Engine \"\"\n"
      "    /begin MOD_COMMON \"\" DEPOSIT DIFFERENCE BYTE_ORDER MSB_LAST S_REC_LAYOUT S1\n"
      "      DATA_SIZE 16 ALIGNMENT_BYTE 2 ALIGNMENT_WORD 4 ALIGNMENT_LONG 8\n"
      "      ALIGNMENT_FLOAT32_IEEE 8 ALIGNMENT_FLOAT64_IEEE 8\n"
      "    /end MOD_COMMON\n"
      "  /end MODULE\n"
      "  /begin MODULE Gearbox \"\" /end MODULE\n"
      "/end PROJECT\n";
  ASSERT_EQ(Import(Write("m.a2l", text)), 1);
  const DDHandle engine = Child(kDDRootHandle, "Subsystems/Engine");
  EXPECT_EQ(GlobalByteOrder(engine), -1);
  EXPECT_THAT(Alignments(Child(engine, "BaseTypes")), ElementsAre(2, 2, 4, 4, 8, 8, 8, 8));
  EXPECT_THAT(Alignments(Child(kDDRootHandle, "m.a2l/Engine/TargetBaseTypes")),
              ElementsAre(2, 2, 4, 4, 8, 8, 8, 8));
  // The next MODULE starts from the defaults again.
  const DDHandle gearbox = Child(kDDRootHandle, "Subsystems/Gearbox");
  EXPECT_EQ(GlobalByteOrder(gearbox), 0);
  EXPECT_THAT(Alignments(Child(gearbox, "BaseTypes")), ElementsAre(1, 1, 2, 2, 4, 4, 4, 4));
  // Read after the import, so it shows the setting left by the last MODULE, Gearbox.
  EXPECT_EQ(ModCommon().GetDepositMode(), kDepositAbsolute);
  EXPECT_THAT(
      Messages(8421),
      ElementsAre(Msg{3, 8421, "MOD_COMMON: keyword 'DEPOSIT DIFFERENCE'",
                      "All axis using this deposit are ignored."},
                  Msg{3, 8421, "MOD_COMMON: keyword 'S_REC_LAYOUT'", "The keyword is ignored."},
                  Msg{3, 8421, "MOD_COMMON: keyword 'DATA_SIZE'", "The keyword is ignored."}));
}

// The deposit mode stays readable after the import. DIFFERENCE is reported with 8421, while a
// later import with ABSOLUTE sets the mode back and reports nothing.
TEST_F(ModuleSettingsTest, DepositDifferenceIsHeldForTheModuleEndWriters) {
  ASSERT_EQ(ImportModule("/begin MOD_COMMON \"\" DEPOSIT DIFFERENCE /end MOD_COMMON"), 1);
  EXPECT_EQ(ModCommon().GetDepositMode(), kDepositDifference);
  EXPECT_THAT(Messages(8421), ElementsAre(Msg{3, 8421, "MOD_COMMON: keyword 'DEPOSIT DIFFERENCE'",
                                              "All axis using this deposit are ignored."}));
  ASSERT_EQ(QvDDNew(), DD_OK);
  QvDDClearMessages();
  ASSERT_EQ(ImportModule("/begin MOD_COMMON \"\" DEPOSIT ABSOLUTE /end MOD_COMMON"), 1);
  EXPECT_EQ(ModCommon().GetDepositMode(), kDepositAbsolute);
  EXPECT_THAT(Messages(8421), ::testing::IsEmpty());
}

// Only 1, 2, 4 and 8 are accepted. The values 0, 3 and 16 are reported with their keyword and
// value and leave the defaults in place, while ALIGNMENT_FLOAT64_IEEE 8 is taken, so only the last
// entry changes to 8.
TEST_F(ModuleSettingsTest, AnAlignmentNoTargetUsesIsReportedAndTheDefaultKept) {
  ASSERT_EQ(ImportModule("/begin MOD_COMMON \"\" ALIGNMENT_BYTE 0 ALIGNMENT_WORD 3\n"
                         "  ALIGNMENT_LONG 16 ALIGNMENT_FLOAT64_IEEE 8 /end MOD_COMMON"),
            1);
  EXPECT_THAT(Alignments(Child(Subsystem(), "BaseTypes")), ElementsAre(1, 1, 2, 2, 4, 4, 4, 8));
  const char kReason[] = "The alignment is not 1, 2, 4 or 8; the default is kept.";
  EXPECT_THAT(Messages(8421),
              ElementsAre(Msg{3, 8421, "MOD_COMMON: keyword 'ALIGNMENT_BYTE 0'", kReason},
                          Msg{3, 8421, "MOD_COMMON: keyword 'ALIGNMENT_WORD 3'", kReason},
                          Msg{3, 8421, "MOD_COMMON: keyword 'ALIGNMENT_LONG 16'", kReason}));
}

// A failed setter is reported once per base type with 8553, even when only one of the two objects
// refused it; the other object still gets the alignment.
TEST_F(ModuleSettingsTest, AnAlignmentRefusedOnEitherObjectIsReportedOnce) {
  // Each setter runs on the subsystem's base types, then on the target's.
  QvDDFaultInject("SetInt16Alignment", 2, DD_ERR_OUT_OF_MEMORY);
  QvDDFaultInject("SetFloat64Alignment", 1, DD_ERR_OUT_OF_MEMORY, 2);
  QvDDFaultInject("SetPointerAlignment", 0, DD_ERR_OUT_OF_MEMORY);  // not reported
  ASSERT_EQ(ImportModule(""), 1);
  QvDDFaultClear();
  EXPECT_THAT(Messages(8553), ElementsAre(Msg{3, 8553, "Alignment", "Int16"},
                                          Msg{3, 8553, "Alignment", "Float64"}));
  EXPECT_EQ(Int32(Child(Subsystem(), "BaseTypes"), "Int16"), 2);
  // The injected Int16 failure hits only the target's object, whose UInt16 is still set to 2.
  EXPECT_EQ(Int32(Child(Build(), "TargetBaseTypes"), "Int16"), -999);
  EXPECT_EQ(Int32(Child(Build(), "TargetBaseTypes"), "UInt16"), 2);
}

}  // namespace
}  // namespace mstest
