// Placement of a hierarchy build: the views left in "Hierarchy" move into the
// model view. A view whose name is taken there (by a value block or another
// view) is renamed to name + "__REN", then name + "__REN[1]", "[2]", ...
// until the move succeeds or the attempts run out.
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

// Tries the renamed names in turn; true once the view moved under one of
// them (8540 names it), false when it cannot be placed (8541).
bool HierarchyBuild::MoveRenamed(QVCDDObject& view, const std::string& old_name) {
  std::string new_name;
  for (std::uint32_t attempt = 0; attempt < kRenameAttempts; ++attempt) {
    new_name = RenamedName(old_name, attempt);
    const DDStatus renamed = view.Rename(new_name.c_str(), 0);
    if (renamed == DD_ERR_NAME_TAKEN_RENAME) continue;  // another view has that name
    if (renamed != DD_OK) break;
    const DDStatus moved = view.MoveToParent(model_view_.GetHandle(), -1);
    if (moved == DD_OK) {
      (void)stack_.Append(DDMsgWarning, kMsgViewRenamed, old_name.c_str(), new_name.c_str());
      return true;
    }
    if (moved != DD_ERR_NAME_TAKEN_MOVE) break;
  }
  Report(DDMsgWarning, kMsgViewNotRenamed, old_name.c_str(), new_name.c_str());
  return false;
}

// Moves or deletes the view at *index of the working group; a view that can
// be neither stays, and *index moves past it.
void HierarchyBuild::PlaceView(QVCDDObject& view, std::uint32_t* index) {
  const DDStatus moved = view.MoveToParent(model_view_.GetHandle(), -1);
  if (moved == DD_OK) return;
  std::string name;
  if (moved == DD_ERR_NAME_TAKEN_MOVE && ReadObjectName(view, &name) && MoveRenamed(view, name))
    return;
  problems_ = true;
  if (view.Delete() != DD_OK) ++*index;
}

void HierarchyBuild::Place() {
  std::uint32_t index = 0;
  for (QVCDDObject view = working_.GetChildbyIdx(index); view.IsValid();
       view = working_.GetChildbyIdx(index))
    PlaceView(view, &index);
  (void)working_.Delete();
}
