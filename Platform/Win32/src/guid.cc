// GUIDs in their braced text form, as the registry and the COM functions
// write and read them.
#include <cwchar>

#include "com_strings.h"
#include "qvwin32/com.h"

namespace qvwin32_com {
namespace {

constexpr std::size_t kGuidTextLength = 38;  // without the terminating zero

// The value of a hexadecimal digit, -1 for any other character.
int HexValue(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  return -1;
}

// Reads `digits` hexadecimal digits at `pos`; false when one is not a digit.
bool ReadHex(std::wstring_view text, std::size_t pos, int digits, std::uint32_t* value) {
  std::uint32_t v = 0;
  for (int i = 0; i < digits; ++i) {
    const int d = HexValue(text[pos + i]);
    if (d < 0) return false;
    v = (v << 4) | static_cast<std::uint32_t>(d);
  }
  *value = v;
  return true;
}

}  // namespace

wchar_t* TaskStrDup(std::wstring_view text) {
  auto* copy = static_cast<wchar_t*>(CoTaskMemAlloc((text.size() + 1) * sizeof(wchar_t)));
  if (copy == nullptr) return nullptr;
  if (!text.empty()) std::wmemcpy(copy, text.data(), text.size());
  copy[text.size()] = L'\0';
  return copy;
}

std::wstring GuidText(const GUID& guid) {
  wchar_t buffer[kGuidTextLength + 1];
  std::swprintf(buffer, kGuidTextLength + 1, L"{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned>(guid.Data1), static_cast<unsigned>(guid.Data2),
                static_cast<unsigned>(guid.Data3), guid.Data4[0], guid.Data4[1], guid.Data4[2],
                guid.Data4[3], guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
  return std::wstring(buffer, kGuidTextLength);
}

bool ParseGuid(std::wstring_view text, GUID* guid) {
  if (text.size() != kGuidTextLength || text[0] != L'{' || text[37] != L'}' || text[9] != L'-' ||
      text[14] != L'-' || text[19] != L'-' || text[24] != L'-') {
    return false;
  }
  GUID parsed{};
  std::uint32_t value = 0;
  if (!ReadHex(text, 1, 8, &value)) return false;
  parsed.Data1 = value;
  if (!ReadHex(text, 10, 4, &value)) return false;
  parsed.Data2 = static_cast<WORD>(value);
  if (!ReadHex(text, 15, 4, &value)) return false;
  parsed.Data3 = static_cast<WORD>(value);
  // Data4: two bytes before the last dash, six after it.
  static constexpr std::size_t kByteAt[8] = {20, 22, 25, 27, 29, 31, 33, 35};
  for (int i = 0; i < 8; ++i) {
    if (!ReadHex(text, kByteAt[i], 2, &value)) return false;
    parsed.Data4[i] = static_cast<BYTE>(value);
  }
  *guid = parsed;
  return true;
}

}  // namespace qvwin32_com

int StringFromGUID2(REFGUID guid, LPWSTR buffer, int size) {
  const std::wstring text = qvwin32_com::GuidText(guid);
  if (buffer == nullptr || size < static_cast<int>(text.size()) + 1) return 0;
  std::wmemcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<int>(text.size()) + 1;
}

HRESULT StringFromCLSID(REFCLSID clsid, LPWSTR* text) {
  if (text == nullptr) return E_INVALIDARG;
  *text = qvwin32_com::TaskStrDup(qvwin32_com::GuidText(clsid));
  return *text == nullptr ? E_OUTOFMEMORY : S_OK;
}

HRESULT CLSIDFromString(LPCWSTR text, CLSID* clsid) {
  if (clsid == nullptr) return E_INVALIDARG;
  if (text == nullptr) {  // as on Windows: no text is the null class
    *clsid = GUID_NULL;
    return S_OK;
  }
  return qvwin32_com::ParseGuid(text, clsid) ? S_OK : CO_E_CLASSSTRING;
}

HRESULT IIDFromString(LPCWSTR text, IID* iid) { return CLSIDFromString(text, iid); }
