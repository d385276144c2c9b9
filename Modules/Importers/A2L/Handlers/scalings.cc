// QVCASAP2Scalings: the scaling registry with its lookup by name, the
// scaling deletion list and the clean-ups at module end.
#include <new>

#include "Handlers/scalings.h"

using namespace qvddapi;

const QVCASAP2Scaling* QVCASAP2Scalings::GetScaling(int index) const {
  // The bound is checked against the live count, so an index from before ClearModuleData returns
  // null.
  if (index < 0 || index >= GetScalingCount()) return nullptr;
  return &entries_[static_cast<std::size_t>(index)];
}

// try_emplace keeps the first index for a repeated name, matching FindScaling's first-entry rule:
// with entries "A", "B", "A", key A maps to 0.
void QVCASAP2Scalings::RebuildIndex() const {
  by_name_.clear();
  for (int i = 0; i < GetScalingCount(); ++i)
    (void)by_name_.try_emplace(entries_[static_cast<std::size_t>(i)].Name(), i);
  index_stale_ = false;
}

const QVCASAP2Scaling* QVCASAP2Scalings::FindScaling(const char* name) const {
  if (name == nullptr) return nullptr;
  // The index is rebuilt only after a rename marked it stale, so a run of lookups pays for one
  // rebuild.
  if (index_stale_) {
    try {
      RebuildIndex();
    } catch (const std::bad_alloc&) {
      // Without the index the lookup still gives the first match, only slower.
      by_name_.clear();
      // The flag stays set, so the next lookup tries the rebuild again.
      index_stale_ = true;
      const std::string_view wanted(name);
      for (const QVCASAP2Scaling& entry : entries_)
        if (wanted == entry.Name()) return &entry;
      return nullptr;
    }
  }
  const auto it = by_name_.find(name);
  return it == by_name_.end() ? nullptr : &entries_[static_cast<std::size_t>(it->second)];
}

void QVCASAP2Scalings::ScheduleDeletion(DDHandle handle) { scaling_deletions_.push_back(handle); }

void QVCASAP2Scalings::DeleteMarked() {
  // One reused object connects to each queued handle in turn; a handle that no longer connects or
  // is invalid is skipped.
  for (DDHandle handle : scaling_deletions_) {
    if (deletion_object_.ConnectToDDObject(handle) == DD_OK && deletion_object_.IsValid())
      (void)deletion_object_.Delete();
  }
  scaling_deletions_.clear();
  // Resetting the handle leaves the helper object pointing at nothing deleted.
  deletion_object_.SetHandle(kDDNoHandle);
}

void QVCASAP2Scalings::ClearModuleData() {
  QVCASAP2Generic::ClearModuleData();
  // Assigning fresh containers drops their storage as well as their contents; the empty map
  // matches the empty registry, so it is not stale.
  by_name_ = decltype(by_name_)();
  index_stale_ = false;
  entries_ = decltype(entries_)();
  scaling_deletions_ = decltype(scaling_deletions_)();
  deletion_object_.SetHandle(kDDNoHandle);
  working_scaling_.SetHandle(kDDNoHandle);
  CompuTabs().Clear();
}
