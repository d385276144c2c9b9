// Host calls whose cost does not grow with the dictionary: a count of its
// objects kept by the store, and a close for a process about to exit.
#pragma once

#include <cstdint>

namespace qvddapi {

// Number of live objects of all kinds, the root included; O(1). The counts
// by kind name (QvDDCountsByKind in qvddhost.h) are kept the same way.
std::uint64_t QvDDObjectCount();

// Closes the current dictionary's file as QvDDClose does (the database and
// its locks are released) but leaves its memory to the end of the process:
// a host that exits next need not free a dictionary of 10^6 objects one
// object at a time. The next call of the API makes a new empty dictionary,
// as after QvDDClose. The memory stays reachable, so leak checkers at exit
// do not report it; a second call frees the dictionary left by the first.
void QvDDCloseForExit();

}  // namespace qvddapi
