// Paths and handles of the small libraries built for the loader and resource tests.
#pragma once

#include <string>

#include "qvwin32/loader.h"

namespace qvwin32_test {

inline std::string BinPath(const std::string& file) { return std::string(QV_BIN_DIR) + "/" + file; }

// A library loaded for one test and freed at its end.
class LoadedLibrary {
 public:
  explicit LoadedLibrary(const std::string& name) : module_(LoadLibraryA(name.c_str())) {}
  ~LoadedLibrary() {
    if (module_ != nullptr) (void)FreeLibrary(module_);
  }
  LoadedLibrary(const LoadedLibrary&) = delete;
  LoadedLibrary& operator=(const LoadedLibrary&) = delete;
  HMODULE get() const { return module_; }

 private:
  HMODULE module_;
};

// True when a library of this Windows name is loaded in the process now.
inline bool IsLoaded(const char* name) {
  HMODULE module = nullptr;
  return GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, name, &module) == TRUE;
}

}  // namespace qvwin32_test
