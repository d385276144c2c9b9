// How the models and sections keep what a caller hands them: copies made
// first and moved in afterwards, so that running out of memory changes
// nothing and no exception leaves the library.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "ifdata/ifdata_base.h"

namespace ifdata {

// dst := src (null: the empty text).
inline int CopyText(std::string& dst, const char* src) noexcept {
  try {
    dst.assign(src != nullptr ? src : "");
  } catch (...) {
    return QVIFDataOutOfMemory;
  }
  return QVIFDataOk;
}

// The section held once becomes a copy of `*src`; null is ignored.
template <class T>
int CopySection(std::optional<T>& dst, const T* src) noexcept {
  if (src == nullptr) return QVIFDataNullArgument;
  try {
    T copy(*src);
    dst = std::move(copy);
  } catch (...) {
    return QVIFDataOutOfMemory;
  }
  return QVIFDataOk;
}

// Appends a copy of `*src` to a list; null is ignored.
template <class List, class T>
int AppendCopy(List& list, const T* src) noexcept {
  if (src == nullptr) return QVIFDataNullArgument;
  try {
    list.push_back(*src);
  } catch (...) {
    return QVIFDataOutOfMemory;
  }
  return QVIFDataOk;
}

// Appends a value to a list.
template <class List, class V>
int AppendValue(List& list, V value) noexcept {
  try {
    list.push_back(value);
  } catch (...) {
    return QVIFDataOutOfMemory;
  }
  return QVIFDataOk;
}

// The element at `index` of a list, or null.
template <class List>
auto ElementAt(const List& list, int index) noexcept -> decltype(&list[0]) {
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
  return &list[static_cast<std::size_t>(index)];
}

}  // namespace ifdata
