// The measuring properties of a variable: each setter writes its property
// with its value type, refuses objects of other kinds and can be failed by
// fault injection under its own name; the two ...ToEmpty calls remove the
// stored values.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "qvddapi/qvddapi.h"
#include "qvddapi/qvddfault.h"
#include "qvddapi/qvddhost.h"

using namespace qvddapi;

namespace {

// Each test starts on a new dictionary holding one variable "Speed" under subsystem S and its
// Module, and clears any injected fault first so that no fault is left over from an earlier test.
class VariableMeasuring : public ::testing::Test {
 protected:
  void SetUp() override {
    QvDDFaultClear();
    ASSERT_EQ(QvDDNew(), DD_OK);
    DDStatus status = DD_OK;
    QVCDDSubsystem sub = QVCDDDataDict(kDDRootHandle).AddSubsystemObject("S", &status, 0);
    ASSERT_EQ(status, DD_OK);
    QVCDDModule module = sub.AddModule("Module", &status, 0);
    ASSERT_EQ(status, DD_OK);
    ASSERT_EQ(variable_.Create("Speed", module.GetVariables().GetHandle(), 0), DD_OK);
  }
  // A failed assertion can end a test before its own QvDDFaultClear; clearing here keeps that
  // fault from reaching the next test.
  void TearDown() override { QvDDFaultClear(); }
  QVCDDVariable variable_;
};

// op is the name that fault injection uses for the setter. call runs the setter, and check reads
// the property back.
struct Case {
  const char* op;
  std::function<DDStatus(QVCDDVariable&)> call;
  // Reads the property back and checks its value.
  std::function<bool(const QVCDDVariable&)> check;
};

std::vector<Case> Cases() {
  return {
      {"SetResolution", [](QVCDDVariable& v) { return v.SetResolution(3); },
       [](const QVCDDVariable& v) {
         std::uint32_t x = 0;
         return v.ReadUInt32ScalarFromDDK("Resolution", &x) == DD_OK && x == 3;
       }},
      {"SetAccuracy", [](QVCDDVariable& v) { return v.SetAccuracy(0.25); },
       [](const QVCDDVariable& v) {
         double x = 0;
         return v.ReadDoubleScalarFromDDK("Accuracy", &x) == DD_OK && x == 0.25;
       }},
      {"SetErrorMask", [](QVCDDVariable& v) { return v.SetErrorMask(0x80000000u); },
       [](const QVCDDVariable& v) {
         std::uint32_t x = 0;
         return v.ReadUInt32ScalarFromDDK("ErrorMask", &x) == DD_OK && x == 0x80000000u;
       }},
      {"SetMaxRefreshRate", [](QVCDDVariable& v) { return v.SetMaxRefreshRate(-2.0); },
       [](const QVCDDVariable& v) {
         double x = 0;
         return v.ReadDoubleScalarFromDDK("MaxRefreshRate", &x) == DD_OK && x == -2.0;
       }},
      {"SetMaxRefreshUnit",
       [](QVCDDVariable& v) { return v.SetMaxRefreshUnit(SampleRateUnitEnum(998)); },
       [](const QVCDDVariable& v) {
         std::int32_t x = 0;
         return v.ReadInt32ScalarFromDDK("MaxRefreshUnit", &x) == DD_OK && x == 998;
       }},
  };
}

// Each setter gives DD_OK on the variable and DD_ERR_WRONG_KIND on the root object, which is of
// another kind. On a default-constructed wrapper, which has no handle, it gives
// DD_ERR_INVALID_HANDLE.
TEST_F(VariableMeasuring, SettersWriteTheirPropertyOnVariablesOnly) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.op);
    EXPECT_EQ(c.call(variable_), DD_OK);
    EXPECT_TRUE(c.check(variable_));
    QVCDDVariable other(kDDRootHandle);
    EXPECT_EQ(c.call(other), DD_ERR_WRONG_KIND);
    QVCDDVariable empty;
    EXPECT_EQ(c.call(empty), DD_ERR_INVALID_HANDLE);
  }
}

// The fixture's variable starts with none of these properties set, so a false check after the
// injected fault shows that the setter wrote nothing.
TEST_F(VariableMeasuring, FaultInjectionReachesEverySetterAndWritesNothing) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.op);
    QvDDFaultInject(c.op, 1, DD_ERR_OUT_OF_MEMORY);
    EXPECT_EQ(c.call(variable_), DD_ERR_OUT_OF_MEMORY);
    EXPECT_FALSE(c.check(variable_));
    QvDDFaultClear();
  }
  for (const char* op : {"SetValueToEmpty", "SetCurrentValueToEmpty"}) {
    QvDDFaultInject(op, 1, DD_ERR_OUT_OF_MEMORY);
    // op is compared through a std::string because comparing two const char* would compare
    // pointers, not text.
    EXPECT_EQ(op == std::string("SetValueToEmpty") ? variable_.SetValueToEmpty()
                                                   : variable_.SetCurrentValueToEmpty(),
              DD_ERR_OUT_OF_MEMORY)
        << op;
    QvDDFaultClear();
  }
}

// Value is written through SetValue and CurrentValue through the raw array writer. After both are
// emptied, the reads give DD_ERR_NOT_FOUND. Emptying again with nothing stored must still give
// DD_OK.
TEST_F(VariableMeasuring, EmptyingRemovesStoredValuesAndSucceedsWhenThereAreNone) {
  const double values[] = {1.0, 2.0};
  ASSERT_EQ(variable_.SetValue(values, 1, 2), DD_OK);
  ASSERT_EQ(variable_.WriteDoubleArray2DDK("CurrentValue", values, 1, 2), DD_OK);
  EXPECT_EQ(variable_.SetValueToEmpty(), DD_OK);
  EXPECT_EQ(variable_.SetCurrentValueToEmpty(), DD_OK);
  double* read = nullptr;
  std::uint32_t rows = 0, cols = 0;
  EXPECT_EQ(variable_.ReadDoubleArrayFromDDK("Value", &read, &rows, &cols), DD_ERR_NOT_FOUND);
  EXPECT_EQ(variable_.ReadDoubleArrayFromDDK("CurrentValue", &read, &rows, &cols),
            DD_ERR_NOT_FOUND);
  EXPECT_EQ(variable_.SetValueToEmpty(), DD_OK);
  EXPECT_EQ(variable_.SetCurrentValueToEmpty(), DD_OK);
  QVCDDVariable other(kDDRootHandle);
  EXPECT_EQ(other.SetValueToEmpty(), DD_ERR_WRONG_KIND);
}

}  // namespace
