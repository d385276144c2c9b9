// The object tree: creation rules, navigation and editing with their statuses.
#include <gtest/gtest.h>

#include <string>

#include "qvddapi/qvddapi.h"
#include "qvddapi/qvddfault.h"
#include "qvddapi/qvddhost.h"

using namespace qvddapi;

namespace {

class ObjectTree : public ::testing::Test {
 protected:
  void SetUp() override {
    QvDDNew();
    QvDDFaultClear();
    ASSERT_EQ(root_.CreateSubsystems(), DD_OK);
    DDStatus st;
    sub_ = root_.AddSubsystemObject("sub", &st, 0);
    ASSERT_EQ(st, DD_OK);
    module_ = sub_.AddModule("Module", &st, 0);
    ASSERT_EQ(st, DD_OK);
    group_ = module_.GetVariables();
    ASSERT_TRUE(group_.IsValid());
  }
  std::string Name(const QVCDDObject& o) {
    char* n = nullptr;
    if (o.GetName(&n) != DD_OK) return "<none>";
    std::string s = n;
    DDAPIHeapFree(n);
    return s;
  }
  std::string ChildNames(const QVCDDObject& o) {
    std::string out;
    for (std::uint32_t i = 0; i < o.GetNumOfChildren(); ++i)
      out += (i ? "," : "") + Name(o.GetChildbyIdx(i));
    return out;
  }
  QVCDDDataDict root_{kDDRootHandle};
  QVCDDSubsystem sub_;
  QVCDDModule module_;
  QVCDDVariableGroup group_;
};

TEST_F(ObjectTree, AddWithFlagZeroRefusesTakenNameAndFlagOneReturnsExisting) {
  DDStatus st;
  QVCDDVariable a = group_.AddVariableObject("a", &st, 0);
  ASSERT_EQ(st, DD_OK);
  QVCDDVariable again = group_.AddVariableObject("a", &st, 0);
  EXPECT_EQ(st, DD_ERR_NAME_TAKEN);
  EXPECT_FALSE(again.IsValid());
  again = group_.AddVariableObject("a", &st, 1);
  EXPECT_EQ(st, DD_OK);
  EXPECT_EQ(again.GetHandle(), a.GetHandle());
  // Names compare with case.
  (void)group_.AddVariableObject("A", &st, 0);
  EXPECT_EQ(st, DD_OK);
  EXPECT_EQ(ChildNames(group_), "a,A");
}

TEST_F(ObjectTree, CreationFailuresHaveTheirStatus) {
  const std::string long_name(kDDMaxNameLength + 1, 'x');
  struct Case {
    const char* what;
    QVCDDVariableGroup group;
    const char* name;
    DDStatus expected;
  } cases[] = {
      {"no handle", QVCDDVariableGroup(), "x", DD_ERR_INVALID_HANDLE},
      {"wrong kind", QVCDDVariableGroup(sub_.GetHandle()), "x", DD_ERR_WRONG_KIND},
      {"null name", group_, nullptr, DD_ERR_INVALID_ARGUMENT},
      {"empty name", group_, "", DD_ERR_INVALID_ARGUMENT},
      {"long name", group_, long_name.c_str(), DD_ERR_NAME_TOO_LONG},
  };
  for (auto& c : cases) {
    DDStatus st = DD_OK;
    QVCDDVariable v = c.group.AddVariableObject(c.name, &st, 0);
    EXPECT_EQ(st, c.expected) << c.what;
    EXPECT_FALSE(v.IsValid()) << c.what;
  }
  EXPECT_EQ(group_.GetNumOfChildren(), 0u);
}

TEST_F(ObjectTree, HandlesAreNeverReusedAfterDeletion) {
  DDStatus st;
  QVCDDVariable a = group_.AddVariableObject("a", &st, 0);
  DDHandle old = a.GetHandle();
  ASSERT_EQ(a.Delete(), DD_OK);
  EXPECT_FALSE(a.IsValid());
  EXPECT_EQ(a.Delete(), DD_ERR_INVALID_HANDLE);
  QVCDDVariable b = group_.AddVariableObject("a", &st, 0);
  EXPECT_GT(b.GetHandle(), old);
}

TEST_F(ObjectTree, NavigationByIndexPathAndParent) {
  DDStatus st;
  QVCDDVariable v = group_.AddVariableObject("v", &st, 0);
  ASSERT_EQ(v.AddComponents(), DD_OK);
  QVCDDVariable c = v.AddComponent("c", &st);
  ASSERT_EQ(st, DD_OK);
  EXPECT_EQ(group_.GetFirstChild().GetHandle(), v.GetHandle());
  EXPECT_FALSE(group_.GetChildbyIdx(1).IsValid());
  EXPECT_EQ(group_.GetChildByPath("v/Components/c", 0).GetHandle(), c.GetHandle());
  EXPECT_FALSE(group_.GetChildByPath("v/Components/c", 1).IsValid());  // literal name
  EXPECT_FALSE(group_.GetChildByPath("v/nothing", 0).IsValid());
  EXPECT_EQ(c.GetParent().GetParent().GetHandle(), v.GetHandle());
  EXPECT_EQ(QVCDDObject().GetNumOfChildren(), 0u);
  char* name = reinterpret_cast<char*>(1);
  EXPECT_EQ(QVCDDObject().GetName(&name), DD_ERR_INVALID_HANDLE);
  EXPECT_EQ(name, nullptr);
}

TEST_F(ObjectTree, RenameMoveAndOrder) {
  DDStatus st;
  QVCDDVariable a = group_.AddVariableObject("a", &st, 0);
  QVCDDVariable b = group_.AddVariableObject("b", &st, 0);
  QVCDDVariable c = group_.AddVariableObject("c", &st, 0);
  EXPECT_EQ(a.Rename("b"), DD_ERR_NAME_TAKEN_RENAME);
  EXPECT_EQ(a.Rename(""), DD_ERR_INVALID_ARGUMENT);
  EXPECT_EQ(a.Rename("a2"), DD_OK);
  EXPECT_EQ(c.SetChildIdx(0), DD_OK);
  EXPECT_EQ(ChildNames(group_), "c,a2,b");
  EXPECT_EQ(c.SetChildIdx(3), DD_ERR_INVALID_ARGUMENT);

  QVCDDVariableGroup other = group_.AddVariableGroup("other", &st, 0);
  QVCDDVariable clash = other.AddVariableObject("b", &st, 0);
  EXPECT_EQ(b.MoveToParent(other.GetHandle(), -1), DD_ERR_NAME_TAKEN_MOVE);
  EXPECT_EQ(a.MoveToParent(other.GetHandle(), 0), DD_OK);
  EXPECT_EQ(ChildNames(other), "a2,b");
  EXPECT_EQ(group_.GetChildByPath("other/a2", 0).GetHandle(), a.GetHandle());
  EXPECT_EQ(other.MoveToParent(other.GetHandle()), DD_ERR_CYCLE);
  EXPECT_EQ(group_.MoveToParent(clash.GetHandle()), DD_ERR_CYCLE);
  EXPECT_EQ(root_.Delete(), DD_ERR_ROOT);
  EXPECT_EQ(a.MoveToParent(0xABCDEF), DD_ERR_INVALID_HANDLE);
}

TEST_F(ObjectTree, CopyIsDeepAndIndependent) {
  DDStatus st;
  QVCDDVariable v = group_.AddVariableObject("v", &st, 0);
  ASSERT_EQ(v.SetDescription("text"), DD_OK);
  ASSERT_EQ(v.AddComponents(), DD_OK);
  (void)v.AddComponent("c", &st);
  QVCDDVariableGroup target = group_.AddVariableGroup("target", &st, 0);
  DDHandle copy = kDDNoHandle;
  ASSERT_EQ(v.CopyToParent(target.GetHandle(), -1, &copy), DD_OK);
  EXPECT_EQ(v.CopyToParent(target.GetHandle(), -1), DD_ERR_NAME_TAKEN);
  QVCDDVariable cv(copy);
  ASSERT_TRUE(cv.IsValid());
  EXPECT_NE(copy, v.GetHandle());
  EXPECT_TRUE(cv.GetChildByPath("Components/c", 0).IsValid());
  ASSERT_EQ(v.SetDescription("changed"), DD_OK);
  char* text = nullptr;
  ASSERT_EQ(cv.ReadStringFromDDK("Description", &text), DD_OK);
  EXPECT_STREQ(text, "text");
  DDAPIHeapFree(text);
  EXPECT_EQ(v.CopyToParent(v.GetHandle()), DD_ERR_CYCLE);
}

TEST_F(ObjectTree, DeleteRemovesTheSubtree) {
  DDStatus st;
  QVCDDVariable v = group_.AddVariableObject("v", &st, 0);
  ASSERT_EQ(v.AddComponents(), DD_OK);
  QVCDDVariable c = v.AddComponent("c", &st);
  auto before = QvDDCountsByKind();
  ASSERT_EQ(v.Delete(), DD_OK);
  EXPECT_FALSE(c.IsValid());
  auto after = QvDDCountsByKind();
  EXPECT_EQ(before["Variable"] - after["Variable"], 2u);
  EXPECT_EQ(before["Container"] - after["Container"], 1u);
}

TEST_F(ObjectTree, ConnectChecksExistenceAndKind) {
  QVCDDVariable v;
  EXPECT_EQ(v.ConnectToDDObject(module_.GetHandle()), DD_ERR_WRONG_KIND);
  EXPECT_EQ(v.GetHandle(), kDDNoHandle);
  EXPECT_EQ(v.ConnectToDDObject(123456), DD_ERR_INVALID_HANDLE);
  QVCDDObject any;
  EXPECT_EQ(any.ConnectToDDObject(module_.GetHandle()), DD_OK);
  EXPECT_EQ(any.GetKind(), DDKind::Module);
  // A typed wrapper built on another kind is not valid.
  EXPECT_FALSE(QVCDDVariable(module_.GetHandle()).IsValid());
}

}  // namespace
