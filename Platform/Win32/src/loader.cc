// LoadLibrary, GetProcAddress, FreeLibrary, GetModuleHandleEx and
// GetModuleFileName over the dynamic loader.
#include "qvwin32/loader.h"

#include <dlfcn.h>
#include <link.h>

#include <cctype>
#include <cstdint>
#include <string>

#include "qvwin32/text.h"
#include "src/bounded_copy.h"
#include "src/module_list.h"

namespace {

bool EndsWithDll(const std::string& name) {
  static constexpr char kSuffix[] = ".dll";
  if (name.size() < 4) return false;
  for (std::size_t i = 0; i < 4; ++i)
    if (std::tolower(static_cast<unsigned char>(name[name.size() - 4 + i])) != kSuffix[i])
      return false;
  return true;
}

// GetModuleFileName for both text forms: `path` cut into the buffer.
template <typename Char>
DWORD CopyModulePath(std::basic_string_view<Char> path, Char* buffer, DWORD size) {
  if (buffer == nullptr && size > 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const auto result = qvwin32::CopyBounded(path, buffer, size);
  if (result.cut) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  return static_cast<DWORD>(result.copied);
}

// The path of `module` (null: the program), empty with the error set.
std::string PathOf(HMODULE module) {
  if (module == nullptr) module = qvwin32::ProgramModule();
  std::string path = qvwin32::ModulePath(module);
  if (path.empty()) SetLastError(ERROR_MOD_NOT_FOUND);
  return path;
}

}  // namespace

std::string QvMapLibraryName(const std::string& windows_name) {
  const auto slash = windows_name.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : windows_name.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? windows_name : windows_name.substr(slash + 1);
  // A name that already is a shared object of this platform ("libfoo.so",
  // "libfoo.so.1") is taken as it stands, so a path handed back by
  // GetModuleFileName loads the same file again.
  if (base.rfind("lib", 0) == 0 &&
      (base.ends_with(".so") || base.find(".so.") != std::string::npos))
    return windows_name;
  if (EndsWithDll(base)) base.resize(base.size() - 4);
  return folder + "lib" + base + ".so";
}

HMODULE QvModuleFromAddress(const void* address) {
  Dl_info info;
  link_map* map = nullptr;
  if (address == nullptr ||
      dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0)
    return nullptr;
  return reinterpret_cast<HMODULE>(map);
}

HMODULE LoadLibraryA(LPCSTR name) {
  return qvwin32::LoadLibraryFrom(name, __builtin_return_address(0));
}

HMODULE LoadLibraryW(LPCWSTR name) {
  if (name == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return qvwin32::LoadLibraryFrom(QvNarrow(name).c_str(), __builtin_return_address(0));
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
  if (!qvwin32::IsLoadedModule(module)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // Small values are export ordinals on Windows; these libraries export by name only.
  if (reinterpret_cast<std::uintptr_t>(name) < 0x10000) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  void* symbol = dlsym(module, name);
  // dlsym also searches the libraries this one depends on; a Windows export
  // table holds the library's own exports only.
  if (symbol == nullptr ||
      (module != qvwin32::ProgramModule() && QvModuleFromAddress(symbol) != module)) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<FARPROC>(symbol);
}

BOOL FreeLibrary(HMODULE module) {
  if (!qvwin32::IsLoadedModule(module) || dlclose(module) != 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

BOOL GetModuleHandleExA(DWORD flags, LPCSTR name, HMODULE* module) {
  if (module == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *module = nullptr;
  HMODULE found = nullptr;
  if ((flags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS) != 0)
    found = QvModuleFromAddress(name);
  else if (name == nullptr)
    found = qvwin32::ProgramModule();
  else
    found = qvwin32::FindLoadedModule(QvMapLibraryName(name));
  if (found != nullptr && (flags & GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT) == 0)
    found = qvwin32::AddModuleReference(found);
  if (found == nullptr) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return FALSE;
  }
  *module = found;
  return TRUE;
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size) {
  const std::string path = PathOf(module);
  if (path.empty()) return 0;
  return CopyModulePath(std::string_view(path), buffer, size);
}

DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size) {
  const std::string path = PathOf(module);
  if (path.empty()) return 0;
  const std::wstring wide = QvWiden(path);
  return CopyModulePath(std::wstring_view(wide), buffer, size);
}
