// Putting a structure variable's components in the order of its layout's
// typedef at the end of their completion.
#pragma once

#include <vector>

#include "qvddapi/ddtypes.h"

// One component of the variable being completed: its handle and its index
// among the typedef's components (-1 when the typedef has none of its name).
struct A2LComponentOrder {
  qvddapi::DDHandle component;
  int typedef_index;
};

// Reorders the components listed in `records` (every component of one
// variable, in their current child order): those with a typedef counterpart
// in typedef order first, then the others in their current order. Each is
// moved to its final position in ascending order of that position, so a
// move never disturbs a component already placed. DD_OK, or the status of
// the first move that failed.
qvddapi::DDStatus ReorderComponents(const std::vector<A2LComponentOrder>& records);
