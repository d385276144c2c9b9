// Type-library registration in the registry store, as Windows writes it:
//
//   HKEY_CLASSES_ROOT\TypeLib\{libid}\<major>.<minor>      (default) = help string
//                                   ...\<lcid>\win32       (default) = full path
//                                   ...\FLAGS              (default) = flags, decimal
//                                   ...\HELPDIR            (default) = help folder
//
// Version and locale are hexadecimal ("1.0", "0", "409"); the platform key is
// win16, win32, mac or win64.
#include <strings.h>

#include <cwchar>
#include <string>

#include "com_strings.h"
#include "qvwin32/com.h"
#include "qvwin32/registry.h"

namespace {

// The registry key name of a target system; null for an unknown one.
const wchar_t* SyskindKeyName(SYSKIND syskind) {
  switch (syskind) {
    case SYS_WIN16:
      return L"win16";
    case SYS_WIN32:
      return L"win32";
    case SYS_MAC:
      return L"mac";
    case SYS_WIN64:
      return L"win64";
  }
  return nullptr;
}

std::wstring Hex(unsigned value) {
  wchar_t buffer[16];
  std::swprintf(buffer, 16, L"%x", value);
  return buffer;
}

std::wstring LibraryKey(REFGUID libid) { return L"TypeLib\\" + qvwin32_com::GuidText(libid); }

std::wstring VersionKey(REFGUID libid, WORD major, WORD minor) {
  return LibraryKey(libid) + L"\\" + Hex(major) + L"." + Hex(minor);
}

// Creates HKEY_CLASSES_ROOT\<sub_key> and sets its default value to `text`.
bool WriteDefault(const std::wstring& sub_key, const std::wstring& text) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CLASSES_ROOT, sub_key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  const LSTATUS status =
      RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                     static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
  (void)RegCloseKey(key);
  return status == ERROR_SUCCESS;
}

// Whether `key` has a sub-key other than FLAGS and HELPDIR. -1 when the
// registry cannot be read.
int HasOtherSubKeys(HKEY key) {
  for (DWORD index = 0;; ++index) {
    char name[256];
    DWORD size = sizeof name;
    const LSTATUS status =
        RegEnumKeyExA(key, index, name, &size, nullptr, nullptr, nullptr, nullptr);
    if (status == ERROR_NO_MORE_ITEMS) return 0;
    if (status != ERROR_SUCCESS) return -1;
    if (strcasecmp(name, "FLAGS") != 0 && strcasecmp(name, "HELPDIR") != 0) return 1;
  }
}

// Deletes `sub_key` of `key`; a key that is already gone counts as deleted.
bool DeleteIfPresent(HKEY key, const wchar_t* sub_key) {
  const LSTATUS status = RegDeleteKeyW(key, sub_key);
  return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

// Removes HKEY_CLASSES_ROOT\<parent>\<child> when it has no sub-keys left.
// False when the registry cannot be read or written.
bool DeleteWhenEmpty(const std::wstring& parent, const std::wstring& child) {
  HKEY key = nullptr;
  const std::wstring path = parent + L"\\" + child;
  LSTATUS status = RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key);
  if (status == ERROR_FILE_NOT_FOUND) return true;
  if (status != ERROR_SUCCESS) return false;
  char name[256];
  DWORD size = sizeof name;
  status = RegEnumKeyExA(key, 0, name, &size, nullptr, nullptr, nullptr, nullptr);
  (void)RegCloseKey(key);
  if (status == ERROR_SUCCESS) return true;  // still in use
  if (status != ERROR_NO_MORE_ITEMS) return false;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, parent.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) {
    return false;
  }
  const bool deleted = DeleteIfPresent(key, child.c_str());
  (void)RegCloseKey(key);
  return deleted;
}

// Deletes FLAGS and HELPDIR and then the version key itself, once no locale
// is left below it.
HRESULT RemoveVersionWhenUnused(REFGUID libid, WORD major, WORD minor) {
  const std::wstring version_key = VersionKey(libid, major, minor);
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, version_key.c_str(), 0, KEY_ALL_ACCESS, &key) !=
      ERROR_SUCCESS) {
    return TYPE_E_REGISTRYACCESS;
  }
  const int in_use = HasOtherSubKeys(key);
  bool ok = in_use >= 0;
  if (in_use == 0) ok = DeleteIfPresent(key, L"FLAGS") && DeleteIfPresent(key, L"HELPDIR");
  (void)RegCloseKey(key);
  if (!ok) return TYPE_E_REGISTRYACCESS;
  if (in_use == 1) return S_OK;
  if (!DeleteWhenEmpty(LibraryKey(libid), Hex(major) + L"." + Hex(minor)) ||
      !DeleteWhenEmpty(L"TypeLib", qvwin32_com::GuidText(libid))) {
    return TYPE_E_REGISTRYACCESS;
  }
  return S_OK;
}

}  // namespace

HRESULT RegisterTypeLib(ITypeLib* typelib, LPCWSTR full_path, LPCWSTR help_dir) {
  if (typelib == nullptr || full_path == nullptr) return E_INVALIDARG;
  TLIBATTR* attr = nullptr;
  HRESULT hr = typelib->GetLibAttr(&attr);
  if (FAILED(hr)) return hr;
  const TLIBATTR copy = *attr;
  typelib->ReleaseTLibAttr(attr);
  const wchar_t* platform = SyskindKeyName(copy.syskind);
  if (platform == nullptr) return E_INVALIDARG;

  wchar_t* doc = nullptr;
  hr = typelib->GetDocumentation(-1, nullptr, &doc);
  if (FAILED(hr)) return hr;
  const std::wstring help_string = doc != nullptr ? doc : L"";
  CoTaskMemFree(doc);

  const std::wstring version_key = VersionKey(copy.guid, copy.wMajorVerNum, copy.wMinorVerNum);
  const bool written =
      WriteDefault(version_key, help_string) &&
      WriteDefault(version_key + L"\\" + Hex(copy.lcid) + L"\\" + platform, full_path) &&
      WriteDefault(version_key + L"\\FLAGS", std::to_wstring(copy.wLibFlags)) &&
      WriteDefault(version_key + L"\\HELPDIR", help_dir != nullptr ? help_dir : L"");
  return written ? S_OK : TYPE_E_REGISTRYACCESS;
}

HRESULT UnRegisterTypeLib(REFGUID libid, WORD major, WORD minor, LCID lcid, SYSKIND syskind) {
  const wchar_t* platform = SyskindKeyName(syskind);
  if (platform == nullptr) return E_INVALIDARG;
  const std::wstring locale_key = VersionKey(libid, major, minor) + L"\\" + Hex(lcid);

  HKEY key = nullptr;
  LSTATUS status = RegOpenKeyExW(HKEY_CLASSES_ROOT, (locale_key + L"\\" + platform).c_str(), 0,
                                 KEY_QUERY_VALUE, &key);
  if (status == ERROR_FILE_NOT_FOUND) return TYPE_E_LIBNOTREGISTERED;
  if (status != ERROR_SUCCESS) return TYPE_E_REGISTRYACCESS;
  (void)RegCloseKey(key);

  status = RegOpenKeyExW(HKEY_CLASSES_ROOT, locale_key.c_str(), 0, KEY_ALL_ACCESS, &key);
  if (status != ERROR_SUCCESS) return TYPE_E_REGISTRYACCESS;
  status = RegDeleteKeyW(key, platform);
  (void)RegCloseKey(key);
  if (status != ERROR_SUCCESS) return TYPE_E_REGISTRYACCESS;

  if (!DeleteWhenEmpty(VersionKey(libid, major, minor), Hex(lcid))) return TYPE_E_REGISTRYACCESS;
  return RemoveVersionWhenUnused(libid, major, minor);
}
