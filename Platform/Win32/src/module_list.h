// The libraries loaded in the process, seen as Windows module handles.
//
// A module handle is the dynamic loader's handle of the library (glibc's
// link map, which dlopen returns and dladdr reports), so handles from
// LoadLibrary, GetModuleHandleEx and QvModuleFromAddress compare equal.
#pragma once

#include <string>

#include "qvwin32/types.h"

namespace qvwin32 {

// The program's own handle.
HMODULE ProgramModule();

// True when `module` is the handle of a library loaded now or of the program.
bool IsLoadedModule(HMODULE module);

// Full path of a loaded library or of the program; empty when `module` is
// not loaded.
std::string ModulePath(HMODULE module);

// The loaded library of a mapped file name ("libname.so", compared with the
// last part of each loaded path) or, when `mapped` holds a '/', of that path.
// Null when none is loaded. Takes no reference.
HMODULE FindLoadedModule(const std::string& mapped);

// One more reference on a loaded library (to be dropped by FreeLibrary); null
// when `module` is not loaded.
HMODULE AddModuleReference(HMODULE module);

// LoadLibraryA for the library whose code is at `caller`: searches beside that
// library first, then on the loader's path. Null with the last error set.
HMODULE LoadLibraryFrom(const char* windows_name, const void* caller);

}  // namespace qvwin32
