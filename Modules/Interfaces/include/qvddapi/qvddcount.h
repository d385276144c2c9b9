// Cheap counts of the current dictionary's objects, kept by the store as
// objects are made and deleted (QvDDCountsByKind in qvddhost.h gives them by
// kind name).
#pragma once

#include <cstdint>

namespace qvddapi {

// Number of live objects of all kinds, the root included; O(1).
std::uint64_t QvDDObjectCount();

}  // namespace qvddapi
