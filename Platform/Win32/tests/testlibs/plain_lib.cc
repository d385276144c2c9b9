// Test library without resources that depends on one with a resource table:
// lookups on it must not find the table of its dependency.
#include "qvwin32/types.h"

extern "C" int QvTestResourceMarker();

extern "C" QV_EXPORT int QvTestPlain() { return QvTestResourceMarker() + 1; }
