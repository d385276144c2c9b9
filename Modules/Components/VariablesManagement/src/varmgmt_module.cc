/*
 * Keeps the handle DllMain receives on process attach until detach clears it; VarMgmtModule
 * returns it, null outside that span.
 */
#include "varmgmt_module.h"

#include "qvwin32/dllmain.h"

namespace {
HMODULE g_module = nullptr;
}  // namespace

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID /*reserved*/) {
  if (reason == DLL_PROCESS_ATTACH)
    g_module = instance;
  else if (reason == DLL_PROCESS_DETACH)
    g_module = nullptr;
  return TRUE;
}

HMODULE VarMgmtModule() { return g_module; }
