// GetFileVersionInfoSizeA, GetFileVersionInfoA and VerQueryValueA over the
// version resource of a library's resource table.
#include <cstring>
#include <vector>

#include "qvwin32/loader.h"
#include "qvwin32/resources.h"
#include "src/module_list.h"
#include "src/version_block.h"

namespace {

// The version block of the library named `file`: an already loaded library of
// that name first, else loaded as LoadLibraryA would from `caller` and freed
// again. Empty with the last error set on failure.
std::vector<std::uint8_t> VersionBlockOf(LPCSTR file, const void* caller) {
  if (file == nullptr || file[0] == '\0') {
    SetLastError(ERROR_INVALID_PARAMETER);
    return {};
  }
  HMODULE module = qvwin32::FindLoadedModule(QvMapLibraryName(file));
  module = module != nullptr ? qvwin32::AddModuleReference(module)
                             : qvwin32::LoadLibraryFrom(file, caller);
  if (module == nullptr) {
    if (GetLastError() == ERROR_MOD_NOT_FOUND) SetLastError(ERROR_FILE_NOT_FOUND);
    return {};
  }
  std::vector<std::uint8_t> block;
  const QvResourceTable* table = QvFindResources(module);
  if (table != nullptr && table->version != nullptr)
    block = qvwin32::BuildVersionBlock(*table->version);
  (void)FreeLibrary(module);
  if (block.empty()) SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
  return block;
}

}  // namespace

DWORD GetFileVersionInfoSizeA(LPCSTR file, LPDWORD handle) {
  if (handle != nullptr) *handle = 0;
  return static_cast<DWORD>(VersionBlockOf(file, __builtin_return_address(0)).size());
}

BOOL GetFileVersionInfoA(LPCSTR file, DWORD /*handle*/, DWORD length, LPVOID data) {
  if (data == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::vector<std::uint8_t> block = VersionBlockOf(file, __builtin_return_address(0));
  if (block.empty()) return FALSE;
  // A cut block could not be read safely later: refuse it and leave `data` as it was.
  if (length < block.size()) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::memcpy(data, block.data(), block.size());
  return TRUE;
}

BOOL VerQueryValueA(LPCVOID block, LPCSTR sub_block, LPVOID* buffer, UINT* length) {
  if (buffer == nullptr || length == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const void* value = nullptr;
  UINT value_length = 0;
  if (!qvwin32::QueryVersionBlock(block, sub_block, &value, &value_length)) {
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return FALSE;
  }
  *buffer = const_cast<void*>(value);
  *length = value_length;
  return TRUE;
}
