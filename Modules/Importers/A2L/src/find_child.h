// FindChildByName: the child of a data dictionary object with a given name.
#pragma once

#include "qvddapi/ddobject.h"

// Walks the children of `parent` by index from 0 and binds `out` to the first
// whose name equals `name` exactly (case-sensitive); returns its handle. A
// child that is invalid or whose name cannot be read ends the search.
// Returns kDDNoHandle (leaving `out` unchanged) when nothing matches or
// `name` is null.
qvddapi::DDHandle FindChildByName(const qvddapi::QVCDDObject& parent, const char* name,
                                  qvddapi::QVCDDObject& out);
