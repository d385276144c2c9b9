// Nesting of a hierarchy build: each placeholder in "TEMP" names a view P and
// the entries S it contains. A view is ready once all it contains has been
// copied into it; then a copy of it goes into every view that contains it.
// Passes repeat until one changes nothing, so the order of the entries in
// the file does not matter. Entries that contain each other never become
// ready and stay separate at the top level.
#include "Handlers/hierarchy_build.h"

#include "Handlers/hierarchy_messages.h"

using namespace qvddapi;

void HierarchyBuild::MarkDone(DDHandle handle) {
  // Any entry into the done list is a change: a placeholder that becomes
  // done without a copy can make another one ready.
  if (done_.insert(handle).second) changed_ = true;
}

// The placeholders with their children's names, read once.
std::vector<HierarchyBuild::Placeholder> HierarchyBuild::ReadPlaceholders() {
  std::vector<Placeholder> placeholders;
  const std::uint32_t count = temp_.GetNumOfChildren();
  placeholders.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    const QVCDDObject object = temp_.GetChildbyIdx(i);
    Placeholder p{object.GetHandle(), std::string(), {}, {}};
    if (!ReadViewName(object, &p.name)) continue;
    const std::uint32_t children = object.GetNumOfChildren();
    for (std::uint32_t c = 0; c < children; ++c) {
      const QVCDDObject child = object.GetChildbyIdx(c);
      std::string child_name;
      if (!ReadViewName(child, &child_name)) continue;
      p.children.push_back(child.GetHandle());
      p.child_names.push_back(std::move(child_name));
    }
    placeholders.push_back(std::move(p));
  }
  return placeholders;
}

int HierarchyBuild::NestChild(const Placeholder& placeholder, std::size_t child) {
  const std::string& contained = placeholder.child_names[child];
  const QVCDDObject inner = temp_.GetChildByPath(contained.c_str(), 1);
  if (inner.IsValid() && done_.count(inner.GetHandle()) == 0) return 0;
  const QVCDDObject source = working_.GetChildByPath(contained.c_str(), 1);
  const QVCDDObject target = working_.GetChildByPath(placeholder.name.c_str(), 1);
  if (!source.IsValid() || !target.IsValid()) {
    // Reported once: the child counts as done.
    Report(DDMsgInfo, kMsgReferenceMissing, placeholder.name.c_str(), contained.c_str());
  } else if (QVCDDObject(source).CopyToParent(target.GetHandle(), -1) != DD_OK) {
    // The source view stays at the top level; only copied views are deleted.
    Report(DDMsgInfo, kMsgViewObjectFailed, "View object", contained.c_str());
  } else {
    copied_.insert(source.GetHandle());
  }
  MarkDone(placeholder.children[child]);
  return 1;
}

bool HierarchyBuild::NestPass(const std::vector<Placeholder>& placeholders) {
  changed_ = false;
  for (const Placeholder& p : placeholders) {
    if (done_.count(p.handle) != 0) continue;
    bool open = false;
    for (std::size_t c = 0; c < p.children.size(); ++c)
      if (done_.count(p.children[c]) == 0 && NestChild(p, c) == 0) open = true;
    if (!open) MarkDone(p.handle);
  }
  return changed_;
}

int HierarchyBuild::Nest() {
  if (working_.GetNumOfChildren() == 0) {
    DeleteWorkingGroups();
    return 1;
  }
  done_.clear();
  copied_.clear();
  const std::vector<Placeholder> placeholders = ReadPlaceholders();
  while (NestPass(placeholders)) {
  }
  (void)temp_.Delete();
  return 0;
}
