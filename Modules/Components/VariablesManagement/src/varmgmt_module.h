// The module handle of varmgmtmessages, kept from the library's entry point.
#pragma once

#include "qvwin32/types.h"

// The library's entry point: DLL_PROCESS_ATTACH (1) keeps `instance` as the
// library's handle, DLL_PROCESS_DETACH (0) clears it, any other reason leaves
// it as it is. Always returns TRUE.
BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved);

// The handle kept by DllMain; null before attach and after detach.
HMODULE VarMgmtModule();
