// Nesting of a hierarchy build: each placeholder in "TEMP" names a view P and
// the entries S it contains. A view is ready once all it contains has been
// put into it; then it goes into every view that contains it: moved when
// only one does, else a copy into each (the view itself then stays out of
// the model view). Passes repeat until one changes nothing, so the order of
// the entries in the file does not matter. Entries that contain each other
// never become ready and stay separate at the top level.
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
    placeholder_names_.emplace(p.name, p.handle);
    placeholders.push_back(std::move(p));
  }
  return placeholders;
}

// A placeholder names each entry it contains once.
void HierarchyBuild::CountContainers(const std::vector<Placeholder>& placeholders) {
  for (const Placeholder& p : placeholders)
    for (const std::string& name : p.child_names) ++containers_[name];
}

DDHandle HierarchyBuild::ViewNamed(const std::string& name) const {
  const auto it = view_names_.find(name);
  return it == view_names_.end() ? kDDNoHandle : it->second;
}

int HierarchyBuild::NestChild(const Placeholder& placeholder, std::size_t child) {
  const std::string& contained = placeholder.child_names[child];
  const auto inner = placeholder_names_.find(contained);
  if (inner != placeholder_names_.end() && done_.count(inner->second) == 0) return 0;
  QVCDDObject source(ViewNamed(contained));
  const DDHandle target = ViewNamed(placeholder.name);
  if (source.GetHandle() == kDDNoHandle || target == kDDNoHandle) {
    // Reported once: the child counts as done.
    Report(DDMsgInfo, kMsgReferenceMissing, placeholder.name.c_str(), contained.c_str());
  } else if ((containers_[contained] == 1 ? source.MoveToParent(target, -1)
                                          : source.CopyToParent(target, -1)) != DD_OK) {
    // The source view stays at the top level.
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
  if (views_.empty()) {
    DeleteWorkingGroups();
    return 1;
  }
  done_.clear();
  copied_.clear();
  const std::vector<Placeholder> placeholders = ReadPlaceholders();
  CountContainers(placeholders);
  while (NestPass(placeholders)) {
  }
  (void)temp_.Delete();
  return 0;
}
