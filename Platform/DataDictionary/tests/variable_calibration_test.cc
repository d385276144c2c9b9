// The calibration limits of a variable: each setter writes its double,
// refuses objects of other kinds and can be failed by fault injection under
// its own name, leaving the stored value as it was.
#include <gtest/gtest.h>

#include "qvddapi/qvddapi.h"
#include "qvddapi/qvddfault.h"
#include "qvddapi/qvddhost.h"

using namespace qvddapi;

namespace {

TEST(VariableCalibration, MaxDiffAndMaxGradAreDoublesUnderTheirOwnNames) {
  QvDDFaultClear();
  ASSERT_EQ(QvDDNew(), DD_OK);
  DDStatus status = DD_OK;
  QVCDDSubsystem sub = QVCDDDataDict(kDDRootHandle).AddSubsystemObject("S", &status, 0);
  QVCDDModule module = sub.AddModule("Module", &status, 0);
  QVCDDVariable variable;
  ASSERT_EQ(variable.Create("Map", module.GetVariables().GetHandle(), 0), DD_OK);
  const struct {
    const char* op;
    const char* property;
    DDStatus (QVCDDVariable::*set)(double);
  } cases[] = {{"SetMaxDiff", "MaxDiff", &QVCDDVariable::SetMaxDiff},
               {"SetMaxGrad", "MaxGrad", &QVCDDVariable::SetMaxGrad}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.op);
    EXPECT_EQ((variable.*c.set)(2.5), DD_OK);
    QvDDFaultInject(c.op, 1, DD_ERR_OUT_OF_MEMORY);
    EXPECT_EQ((variable.*c.set)(7.0), DD_ERR_OUT_OF_MEMORY);
    QvDDFaultClear();
    double value = 0;
    ASSERT_EQ(variable.ReadDoubleScalarFromDDK(c.property, &value), DD_OK);
    EXPECT_EQ(value, 2.5);
    QVCDDVariable not_a_variable(module.GetHandle());
    EXPECT_NE((not_a_variable.*c.set)(1.0), DD_OK);
  }
}

}  // namespace
