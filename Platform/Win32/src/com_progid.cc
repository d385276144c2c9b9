// The class registration kept in the registry store: ProgID <-> CLSID through
// HKEY_CLASSES_ROOT\CLSID\{clsid}\ProgID and HKEY_CLASSES_ROOT\<progid>\CLSID.
#include <algorithm>
#include <string>
#include <vector>

#include "com_strings.h"
#include "qvwin32/com.h"
#include "qvwin32/registry.h"

namespace {

// Windows limits a ProgID to 39 characters.
constexpr std::size_t kMaxProgIdLength = 39;

// Reads the default value (a text) of HKEY_CLASSES_ROOT\<sub_key> into
// `text`. REGDB_E_CLASSNOTREG when the key or value is absent or empty,
// REGDB_E_READREGDB when the store cannot be read or the value is no text.
HRESULT ReadDefaultText(const std::wstring& sub_key, std::wstring* text) {
  HKEY key = nullptr;
  LSTATUS status = RegOpenKeyExW(HKEY_CLASSES_ROOT, sub_key.c_str(), 0, KEY_QUERY_VALUE, &key);
  if (status == ERROR_FILE_NOT_FOUND) return REGDB_E_CLASSNOTREG;
  if (status != ERROR_SUCCESS) return REGDB_E_READREGDB;
  DWORD type = REG_NONE;
  DWORD size = 0;
  status = RegQueryValueExW(key, nullptr, nullptr, &type, nullptr, &size);
  std::vector<wchar_t> buffer;
  if (status == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ)) {
    buffer.assign(size / sizeof(wchar_t) + 1, L'\0');
    status = RegQueryValueExW(key, nullptr, nullptr, &type, reinterpret_cast<LPBYTE>(buffer.data()),
                              &size);
  }
  (void)RegCloseKey(key);
  if (status == ERROR_FILE_NOT_FOUND) return REGDB_E_CLASSNOTREG;
  if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) {
    return REGDB_E_READREGDB;
  }
  // The stored data need not carry its terminating zero: the buffer has one
  // more character than the data.
  buffer[std::min<std::size_t>(size / sizeof(wchar_t), buffer.size() - 1)] = L'\0';
  *text = buffer.data();
  return text->empty() ? REGDB_E_CLASSNOTREG : S_OK;
}

}  // namespace

HRESULT ProgIDFromCLSID(REFCLSID clsid, LPWSTR* progid) {
  if (progid == nullptr) return E_INVALIDARG;
  *progid = nullptr;
  std::wstring text;
  const HRESULT hr =
      ReadDefaultText(L"CLSID\\" + qvwin32_com::GuidText(clsid) + L"\\ProgID", &text);
  if (FAILED(hr)) return hr;
  *progid = qvwin32_com::TaskStrDup(text);
  return *progid == nullptr ? E_OUTOFMEMORY : S_OK;
}

HRESULT CLSIDFromProgID(LPCWSTR progid, CLSID* clsid) {
  if (progid == nullptr || clsid == nullptr) return E_INVALIDARG;
  const std::wstring name = progid;
  // A ProgID is one key name: a backslash would reach into other keys.
  if (name.empty() || name.size() > kMaxProgIdLength || name.find(L'\\') != std::wstring::npos) {
    return CO_E_CLASSSTRING;
  }
  std::wstring text;
  const HRESULT hr = ReadDefaultText(name + L"\\CLSID", &text);
  if (FAILED(hr)) return hr;
  return qvwin32_com::ParseGuid(text, clsid) ? S_OK : CO_E_CLASSSTRING;
}
