// Helpers shared by the API implementation files.
#pragma once

#include <cstring>
#include <new>
#include <string_view>

#include "dictionary.h"
#include "fault.h"
#include "qvddapi/ddheap.h"
#include "qvddapi/ddtypes.h"

namespace qvdd {

// Checks the fault hook, then that `h` is a live object of `expected` kind
// (DDKind::Count: any kind); with `member` set, *out becomes that standard
// child of h. Returns DD_OK or the failure status.
DDStatus Resolve(const char* op, DDHandle h, DDKind expected, const char* member,
                 const char* new_name, DDHandle* out);

// DD_OK for a usable object or property name.
DDStatus CheckName(const char* name);

// A copy of `text` on the API heap, or null when out of memory.
char* HeapCopy(std::string_view text);

// Creates `name` (null: a generated name) of `kind` below `parent` with the
// standard children of that kind; flag 1 returns an existing child of that
// name and kind.
DDStatus CreateObject(DDHandle parent, DDKind kind, const char* name, int flag, DDHandle* out);

}  // namespace qvdd
