// Test library that loads a library by its Windows name, as a plug-in does.
#include "qvwin32/loader.h"
#include "qvwin32/resources.h"

extern "C" QV_EXPORT BOOL QvTestLoadDep(HMODULE* module) {
  *module = LoadLibraryA("qvtestdep.dll");
  return *module != nullptr;
}

extern "C" QV_EXPORT DWORD QvTestDepVersionSize() {
  DWORD handle = 0;
  return GetFileVersionInfoSizeA("qvtestdep.dll", &handle);
}
