// Dynamic loading of libraries by their Windows names.
//
// "name.dll" maps to "libname.so" (".dll" dropped without regard to case,
// "lib" prefixed, ".so" appended); a name holding a '/' is a path and is
// mapped in its last part only. A name that is already a shared object of
// this platform ("libname.so", "libname.so.1") is used as it stands. The
// library is searched first beside the library that calls LoadLibrary, then on
// the dynamic loader's normal path.
// The caller is told by the return address of the call: a call in tail
// position (`return LoadLibraryA(...);`) may be compiled as a jump, which
// makes the caller's caller the one whose folder is searched. Use the handle
// (store or check it) before returning it.
#pragma once

#include <string>

#include "qvwin32/types.h"

constexpr DWORD GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT = 0x2;
constexpr DWORD GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS = 0x4;

extern "C" {
// Loads the library; null with GetLastError() = ERROR_MOD_NOT_FOUND when it
// (or a library it needs) is nowhere, ERROR_PROC_NOT_FOUND when a function it
// imports is missing, ERROR_BAD_FORMAT when the file is not a loadable
// library, ERROR_INVALID_PARAMETER for a null or empty name. Each successful
// call must be matched by one FreeLibrary.
QV_EXPORT HMODULE LoadLibraryA(LPCSTR name);
QV_EXPORT HMODULE LoadLibraryW(LPCWSTR name);
// The library's own export (never one of a library it depends on); null with
// ERROR_PROC_NOT_FOUND when it has no such export, ERROR_INVALID_HANDLE when
// `module` is not a loaded library.
QV_EXPORT FARPROC GetProcAddress(HMODULE module, LPCSTR name);
// Drops one reference; the library is unloaded with the last. FALSE with
// ERROR_INVALID_HANDLE for a null handle or one that is not a loaded library.
QV_EXPORT BOOL FreeLibrary(HMODULE module);
// With GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, `name` is an address inside the
// wanted library; otherwise a library name as for LoadLibraryA (null: the
// program itself). Without UNCHANGED_REFCOUNT the handle must be freed. FALSE
// with *module null and ERROR_MOD_NOT_FOUND when no loaded library matches
// (a name never loads a library here).
QV_EXPORT BOOL GetModuleHandleExA(DWORD flags, LPCSTR name, HMODULE* module);
// Full path of the library (null: the program) in `buffer`, cut to `size` - 1
// characters and zero-terminated; returns the characters written, 0 on
// failure (ERROR_MOD_NOT_FOUND), `size` with ERROR_INSUFFICIENT_BUFFER when
// the path was cut (a UTF-8 path is never cut inside a character).
QV_EXPORT DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size);
QV_EXPORT DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size);
}

// The file name on this platform of a library named as on Windows:
// "asap2prs.160.dll" -> "libasap2prs.160.so".
std::string QvMapLibraryName(const std::string& windows_name);

// The handle of the library that contains `address`, without taking a
// reference (null when the address is in no loaded image).
HMODULE QvModuleFromAddress(const void* address);

namespace qvwin32_detail {
// One anchor per library: `static` gives every library that includes this
// header its own copy, so its address tells which library is asking.
[[maybe_unused]] static const char kModuleAnchor = 0;
}  // namespace qvwin32_detail

// The handle of the library whose code calls this (the Windows idiom of the
// module handle taken from the entry point or from a static's address).
[[maybe_unused]] static inline HMODULE QvThisModule() {
  return QvModuleFromAddress(&qvwin32_detail::kModuleAnchor);
}
