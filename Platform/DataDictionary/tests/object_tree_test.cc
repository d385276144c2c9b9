// The object tree: creation rules, navigation and editing with their statuses.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "qvddapi/qvddapi.h"
#include "qvddapi/qvddfault.h"
#include "qvddapi/qvddhostfast.h"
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
  // A group below group_ with the variables "s0" to "s<count - 1>"; every
  // child must be found after each one added.
  QVCDDVariableGroup Group(const std::string& name, int count) {
    DDStatus st;
    QVCDDVariableGroup g = group_.AddVariableGroup(name.c_str(), &st, 0);
    EXPECT_EQ(st, DD_OK);
    for (int i = 0; i < count; ++i) {
      (void)g.AddVariableObject(("s" + std::to_string(i)).c_str(), &st, 0);
      EXPECT_EQ(st, DD_OK);
      ExpectEveryChildFound(g);
    }
    return g;
  }
  // Each child of `parent` is found by its name, a name differing only in
  // case or by a last character is not.
  void ExpectEveryChildFound(const QVCDDObject& parent) {
    for (std::uint32_t i = 0; i < parent.GetNumOfChildren(); ++i) {
      const QVCDDObject child = parent.GetChildbyIdx(i);
      const std::string name = Name(child);
      EXPECT_EQ(parent.GetChildByPath(name.c_str(), 1).GetHandle(), child.GetHandle()) << name;
      EXPECT_FALSE(parent.GetChildByPath((name + "x").c_str(), 1).IsValid()) << name;
      std::string upper = name;
      upper[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(upper[0])));
      EXPECT_FALSE(parent.GetChildByPath(upper.c_str(), 1).IsValid()) << name;
    }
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

// Counts of a walk of the whole tree through the public navigation.
void WalkCounts(const QVCDDObject& o, std::map<std::string, std::uint64_t>* counts) {
  ++(*counts)[QvDDKindName(o.GetKind())];
  for (std::uint32_t i = 0; i < o.GetNumOfChildren(); ++i) WalkCounts(o.GetChildbyIdx(i), counts);
}

// The counts the store keeps follow creation, copies, deletion, a failed
// creation, a save and a reload: always those of a walk of the tree.
TEST_F(ObjectTree, CountsByKindMatchAWalkAfterEveryChange) {
  auto expect_walk = [] {
    std::map<std::string, std::uint64_t> walked;
    WalkCounts(QVCDDObject(kDDRootHandle), &walked);
    EXPECT_EQ(QvDDCountsByKind(), walked);
    std::uint64_t total = 0;
    for (const auto& [kind, n] : walked) total += n;
    EXPECT_EQ(QvDDObjectCount(), total);
  };
  expect_walk();
  DDStatus st;
  QVCDDVariableGroup g = Group("g", 20);
  expect_walk();
  DDHandle copy = kDDNoHandle;
  ASSERT_EQ(g.CopyToParent(sub_.GetHandle(), -1, &copy), DD_OK);
  expect_walk();
  (void)group_.AddVariableObject("s0", &st, 0);
  (void)g.AddVariableObject("s0", &st, 0);  // the name is taken: nothing made
  EXPECT_NE(st, DD_OK);
  expect_walk();
  ASSERT_EQ(g.Delete(), DD_OK);
  expect_walk();
  const std::string path = ::testing::TempDir() + "counts_by_kind.qvdd";
  (void)std::remove(path.c_str());
  ASSERT_EQ(QvDDSave(path.c_str()), DD_OK);
  const auto saved = QvDDCountsByKind();
  QvDDClose();
  ASSERT_EQ(QvDDOpen(path.c_str()), DD_OK);
  EXPECT_EQ(QvDDCountsByKind(), saved);
  expect_walk();
  QvDDClose();
  (void)std::remove(path.c_str());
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

// A parent with few children is searched by scanning them, one with many
// through the dictionary's hash set, and a parent passes from the first form
// to the second as it grows (past 16 children). Each case edits a group of
// `from` children and one of `to` children whose names are the same, and
// checks after every step that each child is found by its exact name and by
// no other.
TEST_F(ObjectTree, ChildrenAreFoundByNameInFewAndManyAlike) {
  struct Case {
    const char* what;
    int from;
    int to;
  } cases[] = {
      {"few to few", 3, 3},
      {"few to many", 3, 40},
      {"many to few", 40, 3},
      {"many to many", 40, 40},
      {"the move makes the target grow past scanning", 20, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QVCDDVariableGroup from = Group(std::string("from ") + c.what, c.from);
    QVCDDVariableGroup to = Group(std::string("to ") + c.what, c.to);
    DDStatus st;

    QVCDDVariable s0(from.GetChildByPath("s0", 1).GetHandle());
    EXPECT_EQ(s0.Rename("r0"), DD_OK);
    EXPECT_EQ(s0.Rename("s2"), DD_ERR_NAME_TAKEN_RENAME);
    EXPECT_FALSE(from.GetChildByPath("s0", 1).IsValid());
    ExpectEveryChildFound(from);

    QVCDDVariable s1(from.GetChildByPath("s1", 1).GetHandle());
    EXPECT_EQ(s1.MoveToParent(to.GetHandle()), DD_ERR_NAME_TAKEN_MOVE);
    ASSERT_EQ(s1.Rename("m1"), DD_OK);
    ASSERT_EQ(s1.MoveToParent(to.GetHandle(), 0), DD_OK);
    EXPECT_FALSE(from.GetChildByPath("m1", 1).IsValid());
    ExpectEveryChildFound(from);
    ExpectEveryChildFound(to);

    QVCDDVariable s2(to.GetChildByPath("s2", 1).GetHandle());
    ASSERT_EQ(s2.Delete(), DD_OK);
    EXPECT_FALSE(to.GetChildByPath("s2", 1).IsValid());
    (void)to.AddVariableObject("s2", &st, 0);
    EXPECT_EQ(st, DD_OK);
    ExpectEveryChildFound(to);

    DDHandle copy = kDDNoHandle;
    ASSERT_EQ(from.CopyToParent(to.GetHandle(), -1, &copy), DD_OK);
    ExpectEveryChildFound(to);
    ExpectEveryChildFound(QVCDDObject(copy));
    ASSERT_EQ(from.Delete(), DD_OK);
    EXPECT_FALSE(group_.GetChildByPath((std::string("from ") + c.what).c_str(), 1).IsValid());
    ExpectEveryChildFound(QVCDDObject(copy));
    ExpectEveryChildFound(to);
  }
}

// Deleting many children of one parent in one go, in several orders and with
// reads and edits of the parent between the deletions: the survivors keep
// their order, indexes and names; a deleted name can be given again; the
// file written afterwards opens to the same tree.
TEST_F(ObjectTree, MassDeletionKeepsOrderLookupsAndTheSavedTree) {
  constexpr int kChildren = 600;
  struct Case {
    const char* what;
    bool (*deleted)(int);
    bool backwards;
    bool read_between;  // index reads, a move and a creation between the deletions
  } cases[] = {
      {"every other child", [](int i) { return i % 2 == 1; }, false, false},
      {"every other child, backwards", [](int i) { return i % 2 == 0; }, true, false},
      {"all but the last, reading in between", [](int i) { return i < kChildren - 1; }, false,
       true},
      {"every third, reading in between", [](int i) { return i % 3 != 0; }, true, true},
  };
  // The groups are saved first: the deletions then go to the file in an
  // incremental save.
  const std::string path = ::testing::TempDir() + "mass_deletion.qvdd";
  (void)std::remove(path.c_str());
  std::vector<std::vector<QVCDDVariable>> children(std::size(cases));
  std::vector<QVCDDVariableGroup> groups;
  DDStatus st;
  for (const Case& c : cases) {
    groups.push_back(group_.AddVariableGroup(c.what, &st, 0));
    ASSERT_EQ(st, DD_OK);
    for (int i = 0; i < kChildren; ++i)
      children[groups.size() - 1].push_back(
          groups.back().AddVariableObject(("s" + std::to_string(i)).c_str(), &st, 0));
  }
  ASSERT_EQ(QvDDSave(path.c_str()), DD_OK);
  for (std::size_t ci = 0; ci < std::size(cases); ++ci) {
    const Case& c = cases[ci];
    SCOPED_TRACE(c.what);
    QVCDDVariableGroup& g = groups[ci];
    std::vector<std::string> expected;
    for (int i = 0; i < kChildren; ++i)
      if (!c.deleted(i)) expected.push_back("s" + std::to_string(i));
    for (int k = 0; k < kChildren; ++k) {
      const int i = c.backwards ? kChildren - 1 - k : k;
      if (!c.deleted(i)) continue;
      ASSERT_EQ(children[ci][i].Delete(), DD_OK);
      if (c.read_between && k % 50 == 0) {
        // The first survivor goes to the end and back; a deleted name is free.
        const QVCDDObject first = g.GetChildbyIdx(0);
        QVCDDObject moved(first.GetHandle());
        ASSERT_EQ(moved.SetChildIdx(g.GetNumOfChildren() - 1), DD_OK);
        ASSERT_EQ(moved.SetChildIdx(0), DD_OK);
        EXPECT_EQ(g.GetChildbyIdx(0).GetHandle(), first.GetHandle());
        EXPECT_FALSE(g.GetChildByPath(("s" + std::to_string(i)).c_str(), 1).IsValid());
      }
    }
    std::string names;
    for (const std::string& n : expected) names += (names.empty() ? "" : ",") + n;
    EXPECT_EQ(ChildNames(g), names);
    ExpectEveryChildFound(g);
    const int first_deleted = c.deleted(0) ? 0 : 1;
    QVCDDVariable again =
        g.AddVariableObject(("s" + std::to_string(first_deleted)).c_str(), &st, 0);
    EXPECT_EQ(st, DD_OK);
    EXPECT_EQ(g.GetChildbyIdx(g.GetNumOfChildren() - 1).GetHandle(), again.GetHandle());
    ASSERT_EQ(again.Delete(), DD_OK);
  }
  ASSERT_EQ(QvDDSave(), DD_OK);
  const std::string tree = QvDDDumpText();
  QvDDClose();
  ASSERT_EQ(QvDDOpen(path.c_str()), DD_OK);
  EXPECT_EQ(QvDDDumpText(), tree);
  QvDDClose();
  (void)std::remove(path.c_str());
}

// Moving many children out of one parent, small (names scanned) and big
// (names hashed), front first: both parents keep their order and lookups, a
// name moved away is free in the old parent, children moved back are listed
// once, the parent left behind takes new children in order, and the saved
// file opens to the same tree.
TEST_F(ObjectTree, MassMovesKeepOrderLookupsAndTheSavedTree) {
  const std::string path = ::testing::TempDir() + "mass_moves.qvdd";
  (void)std::remove(path.c_str());
  std::vector<std::pair<std::string, std::string>> order;  // parent name, child names
  for (int count : {12, 600}) {
    SCOPED_TRACE(count);
    DDStatus st;
    const std::string tag = std::to_string(count);
    QVCDDVariableGroup from = group_.AddVariableGroup(("from " + tag).c_str(), &st, 0);
    QVCDDVariableGroup to = group_.AddVariableGroup(("to " + tag).c_str(), &st, 0);
    std::vector<QVCDDVariable> children;
    for (int i = 0; i < count; ++i)
      children.push_back(from.AddVariableObject(("m" + std::to_string(i)).c_str(), &st, 0));
    std::string stay, moved;
    for (int i = 0; i < count; ++i) {
      const std::string name = "m" + std::to_string(i);
      if (i % 3 == 2 && i < count - 2) {  // the last two move: the list ends in holes
        stay += (stay.empty() ? "" : ",") + name;
        continue;
      }
      ASSERT_EQ(QVCDDObject(children[i].GetHandle()).MoveToParent(to.GetHandle()), DD_OK);
      moved += (moved.empty() ? "" : ",") + name;
      EXPECT_FALSE(from.GetChildByPath(name.c_str(), 1).IsValid());
    }
    // One moved back comes at the end, once.
    ASSERT_EQ(QVCDDObject(children[0].GetHandle()).MoveToParent(from.GetHandle()), DD_OK);
    // A new child after a list that ends in a hole comes last too.
    QVCDDVariable n1 = from.AddVariableObject("n1", &st, 0);
    QVCDDVariable n2 = from.AddVariableObject("n2", &st, 0);
    ASSERT_EQ(QVCDDObject(n1.GetHandle()).MoveToParent(to.GetHandle()), DD_OK);
    ASSERT_EQ(QVCDDObject(n2.GetHandle()).MoveToParent(to.GetHandle()), DD_OK);
    from.AddVariableObject("n3", &st, 0);
    ASSERT_EQ(st, DD_OK);
    EXPECT_EQ(ChildNames(from), stay + ",m0,n3");
    EXPECT_EQ(ChildNames(to), moved.substr(moved.find(',') + 1) + ",n1,n2");
    ExpectEveryChildFound(from);
    ExpectEveryChildFound(to);
    order.emplace_back("from " + tag, ChildNames(from));
    order.emplace_back("to " + tag, ChildNames(to));
  }
  ASSERT_EQ(QvDDSave(path.c_str()), DD_OK);
  const std::string tree = QvDDDumpText();
  QvDDClose();
  // The saved order keys give each parent's children in the same order.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  for (std::size_t i = 0; i < order.size(); ++i) {
    std::string names;
    sqlite3_stmt* q = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db,
                                 "SELECT c.name FROM objects c JOIN objects p ON c.parent = "
                                 "p.handle WHERE p.name = ? ORDER BY c.position",
                                 -1, &q, nullptr),
              SQLITE_OK);
    sqlite3_bind_text(q, 1, order[i].first.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(q) == SQLITE_ROW)
      names += (names.empty() ? "" : ",") +
               std::string(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)));
    sqlite3_finalize(q);
    EXPECT_EQ(names, order[i].second) << order[i].first;
  }
  sqlite3_close(db);
  ASSERT_EQ(QvDDOpen(path.c_str()), DD_OK);
  EXPECT_EQ(QvDDDumpText(), tree);
  QvDDClose();
  (void)std::remove(path.c_str());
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
