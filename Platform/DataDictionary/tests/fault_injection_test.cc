// Fault injection: by call number, by object name, and the storage faults.
#include <gtest/gtest.h>

#include "qvddapi/qvddapi.h"
#include "qvddapi/qvddfault.h"
#include "qvddapi/qvddhost.h"

using namespace qvddapi;

namespace {

// Each test starts from a new dictionary with no armed faults, and a variable group in the module
// "Module" of the subsystem "sub". TearDown clears the faults again so that none carry into a
// later test.
class FaultInjection : public ::testing::Test {
 protected:
  void SetUp() override {
    QvDDNew();
    // Clearing before the tree is built lets the setup's own AddSubsystemObject and AddModule
    // calls run unharmed.
    QvDDFaultClear();
    DDStatus st;
    QVCDDDataDict root(kDDRootHandle);
    sub_ = root.AddSubsystemObject("sub", &st, 0);
    group_ = sub_.AddModule("Module", &st, 0).GetVariables();
  }
  void TearDown() override { QvDDFaultClear(); }
  QVCDDSubsystem sub_;
  QVCDDVariableGroup group_;
};

TEST_F(FaultInjection, NthCallOfAnOperationFailsWithoutChangingAnything) {
  // The call count starts at arming: "a" is call 1, "b" is call 2 and fails, "c" is call 3 and
  // succeeds. This gives two children, one fired fault and three counted calls.
  QvDDFaultInject("AddVariableObject", 2, DD_ERR_OUT_OF_MEMORY);
  DDStatus st;
  EXPECT_TRUE(group_.AddVariableObject("a", &st, 0).IsValid());
  QVCDDVariable b = group_.AddVariableObject("b", &st, 0);
  EXPECT_EQ(st, DD_ERR_OUT_OF_MEMORY);
  EXPECT_FALSE(b.IsValid());
  EXPECT_TRUE(group_.AddVariableObject("c", &st, 0).IsValid());
  // Two children means the failed "b" left nothing behind in the group.
  EXPECT_EQ(group_.GetNumOfChildren(), 2u);
  EXPECT_EQ(QvDDFaultsFired(), 1u);
  EXPECT_EQ(QvDDFaultCalls("AddVariableObject"), 3u);
}

TEST_F(FaultInjection, EveryCallOnANamedObjectFails) {
  DDStatus st;
  QVCDDVariable a = group_.AddVariableObject("a", &st, 0);
  QVCDDVariable bad = group_.AddVariableObject("bad", &st, 0);
  // "*" matches every operation on the object named "bad". It is armed after both objects exist,
  // so their creation is unaffected and "a" stays usable.
  QvDDFaultInjectByName("*", "bad", 5999);
  EXPECT_EQ(bad.SetDescription("x"), 5999);
  EXPECT_EQ(bad.Rename("other"), 5999);
  EXPECT_EQ(a.SetDescription("x"), DD_OK);
  // A name fault can also hit a creation, matched on the name the new object is to get.
  QvDDFaultInjectByName("AddVariableObject", "new", 5998);
  (void)group_.AddVariableObject("new", &st, 0);
  EXPECT_EQ(st, 5998);
}

TEST_F(FaultInjection, CoversSettersMessagesEnvironmentAndHeap) {
  DDStatus st;
  QVCDDVariable v = group_.AddVariableObject("v", &st, 0);
  QvDDFaultInject("SetUnit", 1, 5100);
  QvDDFaultInject("Append", 0, 5101);
  QvDDFaultInject("GetEnvVar", 1, 5102);
  // The heap fault shows as a null pointer from DDAPIHeapCalloc rather than as a status.
  QvDDFaultInject("DDAPIHeapCalloc", 1, 1);
  QvDDFaultInject("Save", 1, DD_ERR_DISK_FULL);
  QVCDDScaling sc = sub_.AddScalingObject("s", &st, 0);
  EXPECT_EQ(sc.SetUnit("rpm"), 5100);
  EXPECT_EQ(QVCDDMsgStack().Append(DDMsgInfo, 8334), 5101);
  char* value;
  std::uint32_t size = 4;
  EXPECT_EQ(QVCDDDataDictionary::GetEnvVar("LANG", &value, &size), 5102);
  EXPECT_EQ(DDAPIHeapCalloc(1, 1), nullptr);
  // The armed status is expected, not whatever the missing directory would give.
  EXPECT_EQ(QvDDSave("/nonexistent/x.qvdd"), DD_ERR_DISK_FULL);
  QvDDFaultClear();
  EXPECT_EQ(sc.SetUnit("rpm"), DD_OK);
  // The Append that failed left no message on the stack.
  EXPECT_EQ(QvDDMessageCount(), 0u);
}

TEST_F(FaultInjection, AFailedDefaultValueKeepsTheOneBefore) {
  DDStatus st;
  QVCDDScaling sc = sub_.AddScalingObject("s", &st, 0);
  ASSERT_EQ(sc.SetDefaultValue("first"), DD_OK);
  QvDDFaultInject("SetDefaultValue", 1, DD_ERR_OUT_OF_MEMORY);
  // The out-of-memory failure must leave the earlier "first" readable under "DefaultValue".
  EXPECT_EQ(sc.SetDefaultValue("second"), DD_ERR_OUT_OF_MEMORY);
  char* value = nullptr;
  ASSERT_EQ(sc.ReadStringFromDDK("DefaultValue", &value), DD_OK);
  EXPECT_STREQ(value, "first");
  DDAPIHeapFree(value);
}

}  // namespace
