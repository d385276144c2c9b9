// QVCASAP2CompuTabs: the table registry, with the lookup by name.
#include <new>

#include "Handlers/compu_tabs.h"

int QVCASAP2CompuTabs::AddTable(QVCASAP2CompuTab& tab, const QVCASAP2CompuTab** replaced) {
  if (replaced != nullptr) *replaced = nullptr;
  if (tab.Name() == nullptr) return 1;
  const int index = GetTableCount();
  try {
    // Room in the vector first: then only the map insertion can fail, and
    // it changes nothing when it does.
    if (tables_.size() == tables_.capacity())
      tables_.reserve(tables_.empty() ? 16 : 2 * tables_.size());
    // The key views the table's name block, which moves into the vector with it.
    const auto [it, inserted] = by_name_.try_emplace(tab.Name(), index);
    if (!inserted) {
      if (replaced != nullptr) *replaced = &tables_[static_cast<std::size_t>(it->second)];
      it->second = index;
    }
  } catch (const std::bad_alloc&) {
    return 1;
  }
  tables_.push_back(std::move(tab));
  tab.Reset();
  return 0;
}

const QVCASAP2CompuTab* QVCASAP2CompuTabs::GetTable(int index) const {
  if (index < 0 || index >= GetTableCount()) return nullptr;
  return &tables_[static_cast<std::size_t>(index)];
}

const QVCASAP2CompuTab* QVCASAP2CompuTabs::FindTable(const char* name) const {
  if (name == nullptr) return nullptr;
  const auto it = by_name_.find(name);
  return it == by_name_.end() ? nullptr : &tables_[static_cast<std::size_t>(it->second)];
}

void QVCASAP2CompuTabs::Clear() {
  by_name_ = decltype(by_name_)();
  tables_ = decltype(tables_)();
}

QVCASAP2CompuTabs& CompuTabs() {
  static QVCASAP2CompuTabs tables;
  return tables;
}
