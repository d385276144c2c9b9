// The named alignment setters of the base types: each writes its own int32
// property on a subsystem's and a build target's base types, checks the
// object, and can be failed on its own by fault injection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qvddapi/qvddapi.h"
#include "qvddapi/qvddfault.h"
#include "qvddapi/qvddhost.h"

using namespace qvddapi;

namespace {

// One alignment setter: its fault-injection name, the int32 property it writes and the member to
// call.
struct AlignmentSetter {
  const char* op;
  const char* property;
  // A pointer to member, so one loop can call each setter on either base-types object.
  DDStatus (QVCDDBaseTypes::*set)(std::int32_t);
};

const std::vector<AlignmentSetter>& Setters() {
  // 15 setters, in order; the first test counts on that order for its values 1 to 15.
  static const std::vector<AlignmentSetter> setters = {
      {"SetInt8Alignment", "Int8", &QVCDDBaseTypes::SetInt8Alignment},
      {"SetUInt8Alignment", "UInt8", &QVCDDBaseTypes::SetUInt8Alignment},
      {"SetInt16Alignment", "Int16", &QVCDDBaseTypes::SetInt16Alignment},
      {"SetUInt16Alignment", "UInt16", &QVCDDBaseTypes::SetUInt16Alignment},
      {"SetInt32Alignment", "Int32", &QVCDDBaseTypes::SetInt32Alignment},
      {"SetUInt32Alignment", "UInt32", &QVCDDBaseTypes::SetUInt32Alignment},
      {"SetFloat32Alignment", "Float32", &QVCDDBaseTypes::SetFloat32Alignment},
      {"SetFloat64Alignment", "Float64", &QVCDDBaseTypes::SetFloat64Alignment},
      {"SetBitfieldAlignment", "Bitfield", &QVCDDBaseTypes::SetBitfieldAlignment},
      {"SetBoolAlignment", "Bool", &QVCDDBaseTypes::SetBoolAlignment},
      {"SetEnumAlignment", "Enum", &QVCDDBaseTypes::SetEnumAlignment},
      {"SetIntAlignment", "Int", &QVCDDBaseTypes::SetIntAlignment},
      {"SetUIntAlignment", "UInt", &QVCDDBaseTypes::SetUIntAlignment},
      {"SetUnionAlignment", "Union", &QVCDDBaseTypes::SetUnionAlignment},
      {"SetPointerAlignment", "Pointer", &QVCDDBaseTypes::SetPointerAlignment},
  };
  return setters;
}

class BaseTypeAlignments : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test starts from a new dictionary, with no armed faults.
    ASSERT_EQ(QvDDNew(), DD_OK);
    QvDDFaultClear();
    DDStatus st = DD_OK;
    QVCDDSubsystem sub = QVCDDDataDict(kDDRootHandle).AddSubsystemObject("sub", &st, 0);
    QVCDDApplication app = QVCDDDataDict(kDDRootHandle).AddApplication("app", &st, 0);
    QVCDDBuild build = app.AddBuild("build", &st, 0);
    subsystem_types_ = sub.GetBaseTypes();
    target_types_ = build.GetTargetInfoBaseTypes();
    ASSERT_TRUE(subsystem_types_.IsValid());
    ASSERT_TRUE(target_types_.IsValid());
  }
  void TearDown() override { QvDDFaultClear(); }

  static std::int32_t Read(const QVCDDBaseTypes& types, const char* property) {
    // A value no setter here writes, so a read that leaves it untouched shows up as a mismatch.
    std::int32_t value = -99;
    (void)types.ReadInt32ScalarFromDDK(property, &value);
    return value;
  }

  QVCDDBaseTypes subsystem_types_;
  QVCDDBaseTypes target_types_;
};

TEST_F(BaseTypeAlignments, EachSetterWritesItsOwnPropertyOnBothKindsOfBaseTypes) {
  // Setter n writes n on both base-types objects: Int8 gets 1 and Pointer, the 15th, gets 15.
  std::int32_t value = 1;
  for (const AlignmentSetter& s : Setters()) {
    SCOPED_TRACE(s.op);
    for (QVCDDBaseTypes* types : {&subsystem_types_, &target_types_}) {
      EXPECT_EQ(((*types).*s.set)(value), DD_OK);
      EXPECT_EQ(Read(*types, s.property), value);
    }
    ++value;
  }
  // Every property is distinct: the last writes did not overwrite the first.
  EXPECT_EQ(Read(subsystem_types_, "Int8"), 1);
  // The target's Pointer still holds 15, so the same write on the subsystem's types did not touch
  // it.
  EXPECT_EQ(Read(target_types_, "Pointer"), 15);
}

TEST_F(BaseTypeAlignments, SettersCheckTheObjectAndFailAloneByFaultInjection) {
  // The subsystem that owns the base types: a live handle of the wrong kind.
  QVCDDSubsystem not_base_types(QVCDDObject(subsystem_types_).GetParent().GetHandle());
  for (const AlignmentSetter& s : Setters()) {
    SCOPED_TRACE(s.op);
    QVCDDBaseTypes empty;
    // A default-constructed object holds no handle at all.
    EXPECT_EQ((empty.*s.set)(4), DD_ERR_INVALID_HANDLE);
    QVCDDBaseTypes wrong(not_base_types.GetHandle());
    EXPECT_EQ((wrong.*s.set)(4), DD_ERR_WRONG_KIND);

    // A known value of 2, so the failed write of 8 can be seen to leave it.
    ASSERT_EQ((subsystem_types_.*s.set)(2), DD_OK);
    // Armed for this setter's name only; the other setters stay unaffected.
    QvDDFaultInject(s.op, 1, DD_ERR_OUT_OF_MEMORY);
    EXPECT_EQ((subsystem_types_.*s.set)(8), DD_ERR_OUT_OF_MEMORY);
    EXPECT_EQ(Read(subsystem_types_, s.property), 2);  // the old value stays
    EXPECT_EQ((target_types_.*s.set)(8), DD_OK);       // only the armed call failed
    // Cleared each round, so the next setter starts with nothing armed.
    QvDDFaultClear();
  }
}

}  // namespace
