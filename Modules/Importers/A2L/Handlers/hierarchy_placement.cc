// Placement of a hierarchy build: the views that did not go into a container
// are moved into the model view, appended in the order they were made;
// "Hierarchy" is then deleted with what is left in it. A view whose name is
// taken in the model view (by a value block or another view) is renamed to
// name + "__REN", then name + "__REN[1]", "[2]", ... until the move succeeds
// or the attempts run out. A name that another view has (one placed or put
// into a container included) is not taken.
#include "Handlers/hierarchy_build.h"

#include "Handlers/hierarchy_messages.h"
#include "src/asap2_generic.h"
#include "src/number_suffix.h"
#include "src/utf8_cut.h"

using namespace qvddapi;

namespace {

// Renamed names tried for one view before it is given up.
constexpr std::uint32_t kRenameAttempts = 100;

// The `attempt`-th new name of `old_name`: "name__REN", then "name__REN[n]";
// cut (never inside a character) to the longest name the dictionary takes.
std::string RenamedName(const std::string& old_name, std::uint32_t attempt) {
  char text[kDDMaxNameLength + 1];
  const std::string base = old_name + "__REN";
  const std::size_t keep = Utf8CutLength(base.c_str(), base.size(), kDDMaxNameLength);
  base.copy(text, keep);
  text[keep] = '\0';
  if (attempt > 0) (void)AppendNumberSuffix(text, sizeof text, attempt, kSuffixStyleBracketed);
  return text;
}

}  // namespace

bool HierarchyBuild::NameTakenByView(const std::string& name, DDHandle view) const {
  const auto it = view_names_.find(name);
  return it != view_names_.end() && it->second != view;
}

DDStatus HierarchyBuild::RenameView(QVCDDObject& view, const std::string& old_name,
                                    const std::string& new_name) {
  const DDStatus renamed = view.Rename(new_name.c_str(), 0);
  if (renamed != DD_OK) return renamed;
  const auto it = view_names_.find(old_name);
  if (it != view_names_.end() && it->second == view.GetHandle()) view_names_.erase(it);
  view_names_[new_name] = view.GetHandle();
  return DD_OK;
}

namespace {

bool NameTaken(DDStatus status) {
  return status == DD_ERR_NAME_TAKEN_MOVE || status == DD_ERR_NAME_TAKEN;
}

}  // namespace

// Tries the renamed names in turn; true once the view was placed under one
// of them (8540 names it), false when it cannot be placed (8541).
bool HierarchyBuild::PlaceRenamed(QVCDDObject& view, const std::string& old_name) {
  std::string new_name;
  std::string current = old_name;
  for (std::uint32_t attempt = 0; attempt < kRenameAttempts; ++attempt) {
    new_name = RenamedName(old_name, attempt);
    if (NameTakenByView(new_name, view.GetHandle())) continue;
    const DDStatus renamed = RenameView(view, current, new_name);
    if (renamed == DD_ERR_NAME_TAKEN_RENAME) continue;
    if (renamed != DD_OK) break;
    current = new_name;
    const DDStatus placed = view.MoveToParent(model_view_.GetHandle(), -1);
    if (placed == DD_OK) {
      (void)stack_.Append(DDMsgWarning, kMsgViewRenamed, old_name.c_str(), new_name.c_str());
      return true;
    }
    if (!NameTaken(placed)) break;
  }
  Report(DDMsgWarning, kMsgViewNotRenamed, old_name.c_str(), new_name.c_str());
  return false;
}

// A view that cannot be placed is left in "Hierarchy" and goes with it.
void HierarchyBuild::PlaceView(QVCDDObject& view) {
  const DDStatus placed = view.MoveToParent(model_view_.GetHandle(), -1);
  if (placed == DD_OK) return;
  std::string name;
  if (NameTaken(placed) && ReadViewName(view, &name) && PlaceRenamed(view, name)) return;
  problems_ = true;
}

void HierarchyBuild::Place() {
  for (const DDHandle handle : views_) {
    QVCDDObject view(handle);
    if (copied_.count(handle) == 0) PlaceView(view);
  }
  (void)working_.Delete();
}
