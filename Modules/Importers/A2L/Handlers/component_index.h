// The components of a layout's typedef by name, for the module-end
// completion: one index per layout, built the first time a variable of that
// layout is completed, so that matching a variable's components costs O(1)
// per component whatever the number of variables and layouts.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Handlers/record_layout.h"
#include "qvddapi/ddtypes.h"

struct A2LComponentIndex {
  // Find() results besides a typedef index.
  static constexpr int kAbsent = -1;
  static constexpr int kUnreadable = -2;

  struct Component {
    std::string name;
    qvddapi::DDHandle handle;
  };
  // The typedef's components in child order, up to (not including) the first
  // one whose name cannot be read.
  std::vector<Component> components;
  // Name to index in `components` (names are unique among siblings).
  std::unordered_map<std::string_view, int> by_name;
  // False when a component name could not be read: a name not found before
  // it cannot be told absent.
  bool complete = true;

  // The typedef index of `name`; kAbsent when the typedef has no such
  // component, kUnreadable when it may have one behind an unreadable name.
  int Find(std::string_view name) const;
  // True when Find(name) gives an index.
  bool Has(std::string_view name) const { return Find(name) >= 0; }
};

// The index of `layout`'s typedef; an empty, complete index for a layout
// whose typedef has no components.
const A2LComponentIndex& ComponentIndexOf(const QVCASAP2RecordLayout& layout);
