// Walks the loader's list of libraries and loads libraries by Windows name.
#include "src/module_list.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <functional>
#include <string>

#include "qvwin32/loader.h"

namespace qvwin32 {
namespace {

link_map* AsLinkMap(HMODULE module) { return reinterpret_cast<link_map*>(module); }
HMODULE AsModule(link_map* map) { return reinterpret_cast<HMODULE>(map); }

// Calls `visit` for each loaded library until it returns true. The walk runs
// inside dl_iterate_phdr, which holds the lock under which the loader adds
// and removes libraries, so the list cannot change under it.
void ForEachLoaded(const std::function<bool(link_map*)>& visit) {
  link_map* first = AsLinkMap(ProgramModule());
  struct Walk {
    link_map* first;
    const std::function<bool(link_map*)>* visit;
  } walk{first, &visit};
  dl_iterate_phdr(
      [](dl_phdr_info*, std::size_t, void* data) -> int {
        auto* w = static_cast<Walk*>(data);
        for (link_map* map = w->first; map != nullptr; map = map->l_next)
          if ((*w->visit)(map)) break;
        return 1;  // one pass over the list is all we need
      },
      &walk);
}

std::string ProgramPath() {
  char path[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  return std::string(path, static_cast<std::size_t>(n));
}

std::string AbsolutePath(const char* path) {
  char resolved[PATH_MAX];
  if (realpath(path, resolved) == nullptr) return path;
  return resolved;
}

std::string BaseName(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string DirName(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// Loads one file or name with the loader; on failure sets the Windows error
// that the loader's message stands for.
HMODULE Open(const std::string& file) {
  dlerror();
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle != nullptr) return static_cast<HMODULE>(handle);
  const char* message = dlerror();
  const std::string why = message != nullptr ? message : "";
  if (why.find("No such file") != std::string::npos)
    SetLastError(ERROR_MOD_NOT_FOUND);  // the library or one it needs
  else if (why.find("undefined symbol") != std::string::npos)
    SetLastError(ERROR_PROC_NOT_FOUND);  // an import the library needs is missing
  else if (why.find("Permission denied") != std::string::npos)
    SetLastError(ERROR_ACCESS_DENIED);
  else
    SetLastError(ERROR_BAD_FORMAT);
  return nullptr;
}

}  // namespace

HMODULE ProgramModule() {
  static const HMODULE program = static_cast<HMODULE>(dlopen(nullptr, RTLD_NOW));
  return program;
}

bool IsLoadedModule(HMODULE module) {
  if (module == nullptr) return false;
  bool found = false;
  ForEachLoaded([&](link_map* map) { return found = (map == AsLinkMap(module)); });
  return found;
}

std::string ModulePath(HMODULE module) {
  if (module == ProgramModule()) return ProgramPath();
  std::string name;
  bool found = false;
  ForEachLoaded([&](link_map* map) {
    if (map != AsLinkMap(module)) return false;
    found = true;
    name = map->l_name != nullptr ? map->l_name : "";
    return true;
  });
  if (!found) return {};
  if (name.empty()) return ProgramPath();
  return name[0] == '/' ? name : AbsolutePath(name.c_str());
}

HMODULE FindLoadedModule(const std::string& mapped) {
  const bool is_path = mapped.find('/') != std::string::npos;
  const std::string wanted = is_path ? AbsolutePath(mapped.c_str()) : mapped;
  link_map* match = nullptr;
  ForEachLoaded([&](link_map* map) {
    if (map->l_name == nullptr || map->l_name[0] == '\0') return false;
    const std::string name = is_path ? AbsolutePath(map->l_name) : BaseName(map->l_name);
    if (name != wanted) return false;
    match = map;
    return true;
  });
  return AsModule(match);
}

HMODULE AddModuleReference(HMODULE module) {
  if (module == ProgramModule()) return static_cast<HMODULE>(dlopen(nullptr, RTLD_NOW));
  std::string name;
  ForEachLoaded([&](link_map* map) {
    if (map != AsLinkMap(module)) return false;
    name = map->l_name != nullptr ? map->l_name : "";
    return true;
  });
  if (name.empty()) return nullptr;
  return static_cast<HMODULE>(dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD));
}

HMODULE LoadLibraryFrom(const char* windows_name, const void* caller) {
  if (windows_name == nullptr || windows_name[0] == '\0') {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const std::string mapped = QvMapLibraryName(windows_name);
  if (mapped.find('/') != std::string::npos) return Open(mapped);
  const std::string caller_path = ModulePath(QvModuleFromAddress(caller));
  if (!caller_path.empty()) {
    const std::string beside = DirName(caller_path) + "/" + mapped;
    if (access(beside.c_str(), F_OK) == 0) return Open(beside);
  }
  return Open(mapped);
}

}  // namespace qvwin32
