// Self-registration of an error-string library: announces the library's own
// file path to the error module as the REG_SZ value
//   HKEY_LOCAL_MACHINE\Software\Quorvel\ErrorModule\<language key>
//     ErrStringDll<n1>_<n2> = <full path of the library>
// where the language key is string resource 2 of the library and n1, n2 are
// the two numbers the build gives the library (QV_ERRSTRING_NUMBER_1 and
// QV_ERRSTRING_NUMBER_2).
#include <cwchar>

#include "qvwin32/afx.h"
#include "qvwin32/com.h"
#include "qvwin32/loader.h"
#include "qvwin32/registry.h"
#include "qvwin32/resources.h"

namespace {

constexpr wchar_t kErrorModuleKey[] = L"Software\\Quorvel\\ErrorModule";
constexpr UINT kLanguageKeyId = 2;
constexpr REGSAM kAccess = KEY_WRITE;
constexpr DWORD kPathCapacity = 1000;   // characters, terminating zero included
constexpr int kLanguageCapacity = 256;  // characters, terminating zero included
constexpr std::size_t kKeyCapacity = 512;
constexpr std::size_t kValueNameCapacity = 64;

// The key below HKEY_LOCAL_MACHINE and the value name of this library. False
// when the language key is missing from the string table or too long.
bool BuildRegistryNames(wchar_t (&key)[kKeyCapacity], wchar_t (&value_name)[kValueNameCapacity]) {
  wchar_t language[kLanguageCapacity];
  if (LoadStringW(AfxGetInstanceHandle(), kLanguageKeyId, language, kLanguageCapacity) <= 0)
    return false;
  const int key_length = std::swprintf(key, kKeyCapacity, L"%ls\\%ls", kErrorModuleKey, language);
  const int name_length = std::swprintf(value_name, kValueNameCapacity, L"ErrStringDll%d_%d",
                                        QV_ERRSTRING_NUMBER_1, QV_ERRSTRING_NUMBER_2);
  return key_length > 0 && name_length > 0;
}

}  // namespace

// Writes the value, creating the key when it does not exist. Returns S_OK when
// the value was written; E_FAIL when the language key is missing, when the
// library's path cannot be read whole (a path of kPathCapacity characters or
// more is refused rather than registered cut), or when the key can be neither
// opened nor created or the value not set. Nothing is written on failure.
extern "C" QV_EXPORT HRESULT DllRegisterServer() {
  wchar_t key_path[kKeyCapacity];
  wchar_t value_name[kValueNameCapacity];
  if (!BuildRegistryNames(key_path, value_name)) return E_FAIL;

  wchar_t path[kPathCapacity];
  const DWORD path_length = GetModuleFileNameW(AfxGetInstanceHandle(), path, kPathCapacity);
  if (path_length == 0 || path_length >= kPathCapacity) return E_FAIL;

  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key_path, 0, kAccess, &key) != ERROR_SUCCESS) {
    wchar_t no_class[] = L"";
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, key_path, 0, no_class, REG_OPTION_NON_VOLATILE, kAccess,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
      return E_FAIL;
  }
  const DWORD size = static_cast<DWORD>((path_length + 1) * sizeof(wchar_t));
  const LSTATUS status =
      RegSetValueExW(key, value_name, 0, REG_SZ, reinterpret_cast<const BYTE*>(path), size);
  (void)RegCloseKey(key);
  return status == ERROR_SUCCESS ? S_OK : E_FAIL;
}

// Deletes the value; the key itself stays. Returns S_OK when the value was
// deleted or was not there (the key missing included: nothing is created);
// E_FAIL when the language key is missing, or when the key or the value exists
// but cannot be reached or deleted (access refused, unreadable registry), so a
// value left behind is never reported as removed.
extern "C" QV_EXPORT HRESULT DllUnregisterServer() {
  wchar_t key_path[kKeyCapacity];
  wchar_t value_name[kValueNameCapacity];
  if (!BuildRegistryNames(key_path, value_name)) return E_FAIL;

  HKEY key = nullptr;
  const LSTATUS opened = RegOpenKeyExW(HKEY_LOCAL_MACHINE, key_path, 0, kAccess, &key);
  if (opened == ERROR_FILE_NOT_FOUND) return S_OK;
  if (opened != ERROR_SUCCESS) return E_FAIL;
  const LSTATUS status = RegDeleteValueW(key, value_name);
  (void)RegCloseKey(key);
  return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND ? S_OK : E_FAIL;
}
