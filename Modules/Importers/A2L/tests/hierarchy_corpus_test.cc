// The FUNCTION and GROUP hierarchies of the shared corpus files: after the
// import, every entry has its view, nested exactly where the file nests it
// (a contained entry is copied into each container once all it contains is
// complete; entries in a cycle, or waiting for one, stay at the top level),
// and every kind group holds a reference to each listed variable that has a
// value block, and to nothing else. The expectation is read from the file
// through the parser library, independently of the import.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "a2l_test_support.h"
#include "qvddapi/qvddapi.h"
#include "qvddapi/qvddhost.h"
#include "src/import_run.h"
#include "src/parser_library.h"

using namespace qvddapi;
using namespace a2ltest;

namespace {

struct Entry {
  std::vector<std::string> contained;
  std::map<std::string, std::vector<std::string>> kinds;  // kind group name -> names
};

// The entries of one MODULE: FUNCTIONs first, then GROUPs; the first entry
// of a name wins (a later one of the same name gets no view).
struct ModuleEntries {
  std::vector<std::pair<std::string, Entry>> functions, groups;
  std::map<std::string, Entry> entries;
};

std::map<std::string, ModuleEntries> g_modules;
std::string g_module;

std::vector<std::string> Names(const Asap2NameNode* node) {
  std::vector<std::string> names;
  for (; node != nullptr; node = node->next) names.emplace_back(node->name);
  return names;
}

void AddKind(Entry& e, const char* kind, const Asap2NameNode* list) {
  if (list != nullptr) e.kinds[kind] = Names(list);
}

int RecordModule(const Asap2Module* record) {
  if (record != nullptr) g_module = record->name;
  return 0;
}

int RecordFunction(const Asap2Function* r) {
  Entry e;
  e.contained = Names(r->sub_function);
  AddKind(e, "DEF_CHARACTERISTIC", r->def_characteristic);
  AddKind(e, "REF_CHARACTERISTIC", r->ref_characteristic);
  AddKind(e, "IN_MEASUREMENT", r->in_measurement);
  AddKind(e, "OUT_MEASUREMENT", r->out_measurement);
  AddKind(e, "LOC_MEASUREMENT", r->loc_measurement);
  g_modules[g_module].functions.emplace_back(r->name, e);
  return 0;
}

int RecordGroup(const Asap2Group* r) {
  Entry e;
  e.contained = Names(r->function_list);
  for (std::string& name : Names(r->sub_group)) e.contained.push_back(name);
  AddKind(e, "REF_CHARACTERISTIC", r->ref_characteristic);
  AddKind(e, "REF_MEASUREMENT", r->ref_measurement);
  g_modules[g_module].groups.emplace_back(r->name, e);
  return 0;
}

// Parses `path` with only the MODULE, FUNCTION and GROUP callbacks; false
// when the library cannot be loaded or the parse fails.
bool ReadEntries(const std::string& path, const std::string& dir) {
  g_modules.clear();
  A2LParserLibrary library;
  if (!LoadParserLibrary(&library)) return false;
#define A2L_CLEAR(function, type) \
  if (library.function != nullptr) library.function(nullptr);
  A2L_CALLBACK_REGISTRATIONS(A2L_CLEAR)
#undef A2L_CLEAR
  library.set_cb_module(RecordModule);
  library.set_cb_function(RecordFunction);
  library.set_cb_group(RecordGroup);
  const Asap2ParseOptions options{dir.c_str(), nullptr, 0};
  const int result = library.parse(path.c_str(), 1, &options);
  library.cleanup();
  ReleaseParserLibrary(&library);
  for (auto& [name, module] : g_modules) {
    for (auto* list : {&module.functions, &module.groups})
      for (auto& [entry_name, entry] : *list) module.entries.emplace(entry_name, entry);
  }
  return result == 0;
}

std::string NameOf(const QVCDDObject& object) {
  char* text = nullptr;
  std::string name;
  if (object.GetName(&text) == DD_OK) name = text;
  DDAPIHeapFree(text);
  return name;
}

bool IsView(const QVCDDObject& object) {
  return object.GetKind() == DDKind::BlockGroup && object.GetChildByPath("GroupInfo", 1).IsValid();
}

class ModuleCheck {
 public:
  ModuleCheck(const ModuleEntries& module, QVCDDObject subsystem)
      : module_(module),
        model_view_(QVCDDSubsystem(subsystem.GetHandle()).GetModelView()),
        variables_(subsystem.GetChildByPath("Module/Variables", 0)) {}

  void Run(const QVCDDObject& subsystem) {
    EXPECT_FALSE(subsystem.GetChildByPath("Hierarchy", 1).IsValid());
    EXPECT_FALSE(subsystem.GetChildByPath("TEMP", 1).IsValid());
    std::set<std::string> top;
    for (std::uint32_t i = 0; i < model_view_.GetNumOfChildren(); ++i) {
      const QVCDDObject view = model_view_.GetChildbyIdx(i);
      if (!IsView(view)) continue;
      const std::string entry = EntryOf(NameOf(view));
      SCOPED_TRACE(entry);
      ASSERT_EQ(module_.entries.count(entry), 1u) << "a view of no entry";
      top.insert(entry);
      EXPECT_FALSE(Ready(entry) && Contained(entry)) << "a complete contained entry at the top";
      CheckView(view, entry);
    }
    for (const auto& [name, entry] : module_.entries)
      if (!(Ready(name) && Contained(name))) {
        EXPECT_EQ(top.count(name), 1u) << name;
      }
  }

 private:
  // The entry of a top-level view name (undoing a "__REN" rename).
  std::string EntryOf(const std::string& view) const {
    if (module_.entries.count(view)) return view;
    const std::size_t at = view.rfind("__REN");
    return at == std::string::npos ? view : view.substr(0, at);
  }
  bool Contained(const std::string& name) const {
    for (const auto& [container, entry] : module_.entries)
      for (const std::string& s : entry.contained)
        if (s == name) return true;
    return false;
  }
  // All it contains is complete: no cycle below it.
  bool Ready(const std::string& name) {
    auto known = ready_.find(name);
    if (known != ready_.end()) return known->second == 1;
    ready_[name] = 0;  // on the path: a cycle back to it is not ready
    bool ready = true;
    for (const std::string& s : module_.entries.at(name).contained)
      if (module_.entries.count(s) && !Ready(s)) ready = false;
    ready_[name] = ready ? 1 : 0;
    return ready;
  }
  void CheckView(const QVCDDObject& view, const std::string& name) {
    const Entry& entry = module_.entries.at(name);
    std::multiset<std::string> nested, expected;
    for (const std::string& s : entry.contained)
      if (module_.entries.count(s) && Ready(s)) expected.insert(s);
    std::set<std::string> kinds;
    for (std::uint32_t i = 0; i < view.GetNumOfChildren(); ++i) {
      const QVCDDObject child = view.GetChildbyIdx(i);
      if (child.GetKind() != DDKind::BlockGroup) continue;
      const std::string child_name = NameOf(child);
      if (IsView(child)) {
        nested.insert(child_name);
        CheckView(child, child_name);
      } else {
        kinds.insert(child_name);
        CheckReferences(child, entry, child_name);
      }
    }
    // Names listed twice give one copy.
    EXPECT_EQ(std::set<std::string>(nested.begin(), nested.end()),
              std::set<std::string>(expected.begin(), expected.end()))
        << name;
    for (const auto& [kind, names] : entry.kinds)
      if (kinds.count(kind) == 0) {
        for (const std::string& n : names) EXPECT_FALSE(Resolvable(n)) << name << " " << n;
      }
  }
  bool Resolvable(const std::string& name) const {
    return variables_.GetChildByPath(name.c_str(), 1).IsValid() &&
           model_view_.GetChildByPath(name.c_str(), 1).GetKind() == DDKind::Block;
  }
  void CheckReferences(const QVCDDObject& kind_group, const Entry& entry, const std::string& kind) {
    ASSERT_EQ(entry.kinds.count(kind), 1u) << "kind group of an absent list: " << kind;
    std::set<std::string> refs;
    for (std::uint32_t i = 0; i < kind_group.GetNumOfChildren(); ++i) {
      const QVCDDObject ref = kind_group.GetChildbyIdx(i);
      const std::string ref_name = NameOf(ref);
      refs.insert(ref_name);
      DDHandle block = kDDNoHandle;
      EXPECT_EQ(ref.ReadDDHandleFromDDK("BlockRef", &block), DD_OK);
      EXPECT_EQ(block, model_view_.GetChildByPath(ref_name.c_str(), 1).GetHandle()) << ref_name;
    }
    EXPECT_FALSE(refs.empty()) << "empty kind group " << kind;
    for (const std::string& n : entry.kinds.at(kind))
      EXPECT_EQ(refs.count(n), Resolvable(n) ? 1u : 0u) << n;
  }

  const ModuleEntries& module_;
  QVCDDBlockGroup model_view_;
  QVCDDObject variables_;
  std::map<std::string, int> ready_;
};

// Corpus files with at least one FUNCTION or GROUP and an ASAP2 version.
std::vector<std::string> FilesWithHierarchy() {
  std::vector<std::string> files;
  std::ifstream manifest(std::string(QV_CORPUS_DIR) + "/a2l/MANIFEST.tsv");
  std::string line;
  std::getline(manifest, line);
  while (std::getline(manifest, line)) {
    std::vector<std::string> fields;
    std::istringstream row(line);
    for (std::string field; std::getline(row, field, '\t');) fields.push_back(field);
    if (fields.size() < 14 || fields[5] == "none") continue;
    if (fields[12] != "0" || fields[13] != "0") files.push_back(fields[0]);
  }
  return files;
}

class HierarchyCorpus : public DictionaryTest {};

TEST_F(HierarchyCorpus, ViewsNestAsTheFilesNestFunctionsAndGroups) {
  const std::vector<std::string> files = FilesWithHierarchy();
  ASSERT_FALSE(files.empty());
  int checked = 0;  // modules
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    const std::string path = std::string(QV_CORPUS_DIR) + "/a2l/" + file;
    const std::string dir = path.substr(0, path.rfind('/'));
    ASSERT_TRUE(ReadEntries(path, dir));
    ASSERT_EQ(QvDDNew(), DD_OK);
    QvDDClearMessages();
    Parameters p;
    p.File8(path);
    ASSERT_EQ(RunImport(p.count(), p.data()), 1);
    const QVCDDObject subsystems = QVCDDObject(kDDRootHandle).GetChildByPath("Subsystems", 1);
    for (const auto& [name, module] : g_modules) {
      SCOPED_TRACE(name);
      const QVCDDObject subsystem = subsystems.GetChildByPath(name.c_str(), 1);
      ASSERT_TRUE(subsystem.IsValid());
      ModuleCheck(module, subsystem).Run(subsystem);
      ++checked;
    }
  }
  EXPECT_GE(checked, static_cast<int>(files.size()));
}

}  // namespace
