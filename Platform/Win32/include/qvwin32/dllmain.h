// A Windows-like entry point for a library.
//
// In one source file of the library:
//
//   BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID reserved) { ... }
//   QV_DLL_ENTRY_POINT(DllMain);
//
// The function is called with DLL_PROCESS_ATTACH when the library is loaded
// (before dlopen or the program's start returns) and with DLL_PROCESS_DETACH
// when it is unloaded (last FreeLibrary / dlclose, or the end of the program).
// `self` is the library's own handle, as QvThisModule() gives it; `reserved`
// is null. Thread notifications are never sent on this platform.
//
// Unlike on Windows, the result of DLL_PROCESS_ATTACH cannot make the load
// fail: the loader has already committed to the library when constructors run.
// A library whose attach can fail must keep that state itself and refuse work
// in its exports.
#pragma once

#include "qvwin32/loader.h"
#include "qvwin32/types.h"

constexpr DWORD DLL_PROCESS_DETACH = 0;
constexpr DWORD DLL_PROCESS_ATTACH = 1;
constexpr DWORD DLL_THREAD_ATTACH = 2;
constexpr DWORD DLL_THREAD_DETACH = 3;

#define QV_DLL_ENTRY_POINT(FunctionName)                             \
  namespace {                                                        \
  __attribute__((constructor)) void QvDllAttach_##FunctionName() {   \
    (void)FunctionName(QvThisModule(), DLL_PROCESS_ATTACH, nullptr); \
  }                                                                  \
  __attribute__((destructor)) void QvDllDetach_##FunctionName() {    \
    (void)FunctionName(QvThisModule(), DLL_PROCESS_DETACH, nullptr); \
  }                                                                  \
  }                                                                  \
  static_assert(true, "QV_DLL_ENTRY_POINT is used with a trailing semicolon")
