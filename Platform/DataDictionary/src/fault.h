// Fault injection inside the library: every API operation calls Check()
// first. With nothing armed this is one load and one branch.
#pragma once

#include "store.h"

namespace qvdd {

extern int g_fault_armed;

// The status to fail with, or 0. `target` is the object the call works on
// (kDDNoHandle: none); `new_name` the name of an object being created.
DDStatus FaultCheckSlow(const char* op, DDHandle target, const char* new_name);

inline DDStatus FaultCheck(const char* op, DDHandle target = qvddapi::kDDNoHandle,
                           const char* new_name = nullptr) {
  if (__builtin_expect(g_fault_armed == 0, 1)) return 0;
  return FaultCheckSlow(op, target, new_name);
}

}  // namespace qvdd
