/*
 * Records the full path of a loaded library as a named REG_SZ value under
 * HKEY_LOCAL_MACHINE\Software\Quorvel\ErrorModule\<language>, where the language text is read from
 * the library's own string table, and removes that value again. Both entry points first check the
 * entry's capacities against fixed local buffers and build the key path the same way, so for one
 * entry they address the same key. Registration opens the key and creates it only when opening
 * fails; removal treats a missing key or value as already done.
 */
#include "error_module_registration.h"

#include <cwchar>

#include "qvwin32/loader.h"
#include "qvwin32/resources.h"

namespace {

constexpr wchar_t kErrorModuleKey[] = L"Software\\Quorvel\\ErrorModule";
// The largest capacities an entry may ask for (the buffers below).
constexpr int kMaxLanguageCapacity = 256;
constexpr DWORD kMaxPathCapacity = 1000;
constexpr std::size_t kKeyCapacity = 512;

// The capacities are passed to LoadStringW and GetModuleFileNameW as buffer sizes, so they must be
// positive and no larger than the arrays those calls fill.
bool FitsBuffers(const ErrorModuleEntry& entry) {
  return entry.language_capacity > 0 && entry.language_capacity <= kMaxLanguageCapacity &&
         entry.path_capacity > 0 && entry.path_capacity <= kMaxPathCapacity &&
         entry.value_name != nullptr;
}

// The key below HKEY_LOCAL_MACHINE. False when the language key is missing
// from the string table or the key does not fit.
bool BuildKeyPath(const ErrorModuleEntry& entry, wchar_t (&key)[kKeyCapacity]) {
  wchar_t language[kMaxLanguageCapacity];
  // LoadStringW returns 0 when the id is absent, so a missing language string fails here.
  if (LoadStringW(entry.library, entry.language_key_id, language, entry.language_capacity) <= 0)
    return false;
  // swprintf returns a negative count when the text plus its terminator exceeds kKeyCapacity, and
  // that is how an overlong key is rejected.
  return std::swprintf(key, kKeyCapacity, L"%ls\\%ls", kErrorModuleKey, language) > 0;
}

}  // namespace

HRESULT RegisterWithErrorModule(const ErrorModuleEntry& entry) {
  wchar_t key_path[kKeyCapacity];
  if (!FitsBuffers(entry) || !BuildKeyPath(entry, key_path)) return E_FAIL;

  wchar_t path[kMaxPathCapacity];
  const DWORD path_length = GetModuleFileNameW(entry.library, path, entry.path_capacity);
  // A return equal to the capacity means the path was cut short; with capacity 1000, a return of
  // 1000 is rejected.
  if (path_length == 0 || path_length >= entry.path_capacity) return E_FAIL;

  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key_path, 0, entry.access, &key) != ERROR_SUCCESS) {
    wchar_t no_class[] = L"";
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, key_path, 0, no_class, REG_OPTION_NON_VOLATILE,
                        entry.access, nullptr, &key, nullptr) != ERROR_SUCCESS)
      return E_FAIL;
  }
  // Includes the terminator, so a 20-character path is stored as 21 wide characters.
  const DWORD size = static_cast<DWORD>((path_length + 1) * sizeof(wchar_t));
  const LSTATUS status =
      RegSetValueExW(key, entry.value_name, 0, REG_SZ, reinterpret_cast<const BYTE*>(path), size);
  (void)RegCloseKey(key);
  return status == ERROR_SUCCESS ? S_OK : E_FAIL;
}

HRESULT UnregisterFromErrorModule(const ErrorModuleEntry& entry) {
  wchar_t key_path[kKeyCapacity];
  if (!FitsBuffers(entry) || !BuildKeyPath(entry, key_path)) return E_FAIL;

  HKEY key = nullptr;
  const LSTATUS opened = RegOpenKeyExW(HKEY_LOCAL_MACHINE, key_path, 0, entry.access, &key);
  // A missing key means nothing is registered, which counts as success; the same holds below for a
  // missing value.
  if (opened == ERROR_FILE_NOT_FOUND) return S_OK;
  if (opened != ERROR_SUCCESS) return E_FAIL;
  const LSTATUS status = RegDeleteValueW(key, entry.value_name);
  (void)RegCloseKey(key);
  return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND ? S_OK : E_FAIL;
}
