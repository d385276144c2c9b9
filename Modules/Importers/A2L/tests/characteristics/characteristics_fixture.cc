/*
 * Implements the chartest lookups over the dictionary an import builds. Every search walks the
 * object tree depth first through Collect, matching kind and, when a name is given, name. Find
 * keeps only the first hit, while AllOfKind and ByName gather all hits. RefName and Uint32 return
 * "<absent>" or 0 instead of failing, so tests compare their results directly.
 */
#include "characteristics_fixture.h"

#include "qvddapi/qvddapi.h"

using namespace qvddapi;

namespace chartest {

namespace {

// Pre-order walk: a child is tested before its own children, so with first_only the hit reached
// first in that order wins. A null name matches every child.
void Collect(DDHandle parent, DDKind kind, const char* name, std::vector<DDHandle>* out,
             bool first_only) {
  const QVCDDObject object(parent);
  const std::uint32_t count = object.GetNumOfChildren();
  for (std::uint32_t i = 0; i < count; ++i) {
    // Checked on every iteration, including inside the recursive calls, so the whole walk unwinds
    // once one handle is collected.
    if (first_only && !out->empty()) return;
    const QVCDDObject child = object.GetChildbyIdx(i);
    char* child_name = nullptr;
    bool named = name == nullptr;
    // A child whose name cannot be read never matches a given name.
    if (!named && child.GetName(&child_name) == DD_OK) named = std::string(child_name) == name;
    DDAPIHeapFree(child_name);
    if (named && child.GetKind() == kind) out->push_back(child.GetHandle());
    Collect(child.GetHandle(), kind, name, out, first_only);
  }
}

}  // namespace

int CharacteristicsTest::ImportWithLayout(const std::string& module_body) {
  // The shared CM and RL definitions come before the body, so characteristics in the body can name
  // them.
  return ScalingsTest::ImportModule(
      "/begin COMPU_METHOD CM \"\" IDENTICAL \"%6.2\" \"\" /end COMPU_METHOD\n"
      "/begin RECORD_LAYOUT RL FNC_VALUES 1 FLOAT64_IEEE COLUMN_DIR DIRECT /end RECORD_LAYOUT\n" +
      module_body);
}

DDHandle Find(DDHandle parent, DDKind kind, const char* name) {
  std::vector<DDHandle> found;
  Collect(parent, kind, name, &found, true);
  return found.empty() ? kDDNoHandle : found.front();
}

DDHandle Variable(const char* name) { return Find(kDDRootHandle, DDKind::Variable, name); }
DDHandle Block(const char* name) { return Find(kDDRootHandle, DDKind::Block, name); }
DDHandle Symbol(const char* name) { return Find(kDDRootHandle, DDKind::Symbol, name); }

DDHandle Component(DDHandle variable, const char* name) {
  return QVCDDObject(variable).GetChildByPath("Components", 1).GetChildByPath(name, 1).GetHandle();
}

std::string RefName(DDHandle object, const char* property) {
  DDHandle target = kDDNoHandle;
  if (QVCDDObject(object).ReadDDHandleFromDDK(property, &target) != DD_OK) return "<absent>";
  char* name = nullptr;
  if (QVCDDObject(target).GetName(&name) != DD_OK) return "<absent>";
  std::string text(name);
  DDAPIHeapFree(name);
  return text;
}

std::uint32_t Uint32(DDHandle object, const char* name) {
  std::uint32_t value = 0;
  // An unreadable property and a stored 0 look the same to callers.
  return QVCDDObject(object).ReadUInt32ScalarFromDDK(name, &value) == DD_OK ? value : 0;
}

std::vector<std::string> ChildNames(DDHandle object) {
  std::vector<std::string> names;
  const QVCDDObject parent(object);
  for (std::uint32_t i = 0; i < parent.GetNumOfChildren(); ++i) {
    char* name = nullptr;
    if (parent.GetChildbyIdx(i).GetName(&name) == DD_OK) names.emplace_back(name);
    DDAPIHeapFree(name);
  }
  return names;
}

std::vector<DDHandle> AllOfKind(DDKind kind) {
  std::vector<DDHandle> found;
  Collect(kDDRootHandle, kind, nullptr, &found, false);
  return found;
}

std::map<std::string, DDHandle> ByName(DDKind kind) {
  std::map<std::string, DDHandle> out;
  for (DDHandle handle : AllOfKind(kind)) {
    char* name = nullptr;
    // emplace leaves an existing key alone, so a repeated name keeps the handle met first in the
    // walk.
    if (QVCDDObject(handle).GetName(&name) == DD_OK) out.emplace(name, handle);
    DDAPIHeapFree(name);
  }
  return out;
}

}  // namespace chartest
