// The device-factory entry of the Trivane device in the registry.
#include "device_factory.h"

#include <string>

#include "identifiers.h"
#include "qvwin32/registry.h"

namespace {

// Both paths are relative: kSoftware is opened below HKEY_LOCAL_MACHINE and kDeviceKey below that.
constexpr wchar_t kSoftware[] = L"Software";
constexpr wchar_t kDeviceKey[] = L"quorvel\\devicefactory\\Trivane";
// Written as the REG_DWORD values DeviceType and DeviceFlags.
constexpr DWORD kDeviceType = 180;
constexpr DWORD kDeviceFlags = 3;

// A text owned by the COM task allocator, freed when it goes out of scope.
class TaskText {
 public:
  TaskText() = default;
  ~TaskText() { CoTaskMemFree(text_); }
  TaskText(const TaskText&) = delete;
  TaskText& operator=(const TaskText&) = delete;
  // Passes the address of the held pointer so an API can store a text it allocated there; the
  // destructor then frees it, and freeing a pointer that is still null does nothing.
  LPWSTR* out() { return &text_; }
  const wchar_t* get() const { return text_; }

 private:
  LPWSTR text_ = nullptr;
};

// The size counts the terminating null: "*.a2l" has 5 characters, so 6 wide characters are
// written.
bool SetText(HKEY key, const wchar_t* name, const std::wstring& text) {
  return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                        static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

bool SetNumber(HKEY key, const wchar_t* name, DWORD number) {
  return RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number),
                        sizeof number) == ERROR_SUCCESS;
}

// Opens (creating what is missing) Software\quorvel\devicefactory\Trivane of
// HKEY_LOCAL_MACHINE for writing; null on failure.
HKEY CreateDeviceKey() {
  HKEY software = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSoftware, 0, KEY_WRITE, &software) != ERROR_SUCCESS) {
    return nullptr;
  }
  HKEY device = nullptr;
  const LSTATUS created = RegCreateKeyExW(software, kDeviceKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                          KEY_WRITE, nullptr, &device, nullptr);
  // The parent is closed right after the create, whether or not the create succeeded, and the new
  // key's handle stays usable on its own. If closing the parent fails, the new key is closed as
  // well so that no handle is left open, and the call fails.
  const LSTATUS closed = RegCloseKey(software);
  if (created != ERROR_SUCCESS) return nullptr;
  if (closed != ERROR_SUCCESS) {
    (void)RegCloseKey(device);
    return nullptr;
  }
  return device;
}

}  // namespace

HRESULT WriteDeviceFactoryEntry() {
  TaskText progid;
  // Both texts are fetched before the registry is touched, so a failed COM lookup returns its own
  // HRESULT with nothing written.
  HRESULT hr = ProgIDFromCLSID(CLSID_TrivaneDeviceDriver, progid.out());
  if (FAILED(hr)) return hr;
  TaskText resource_switch;
  hr = StringFromCLSID(CLSID_TrivaneResourceSwitch, resource_switch.out());
  if (FAILED(hr)) return hr;

  HKEY device = CreateDeviceKey();
  if (device == nullptr) return E_FAIL;
  // Stops at the first value that cannot be written; those before it stay.
  const bool written = SetText(device, L"ProgId", progid.get()) &&
                       SetNumber(device, L"DeviceType", kDeviceType) &&
                       SetText(device, L"Description", L"Trivane") &&
                       SetNumber(device, L"DeviceFlags", kDeviceFlags) &&
                       SetText(device, L"FilterString", L"*.a2l") &&
                       SetText(device, L"DeviceResourceSwitchCLSID", resource_switch.get());
  // The key is closed even when a write failed; a failed close turns an otherwise complete write
  // into E_FAIL.
  const LSTATUS closed = RegCloseKey(device);
  return written && closed == ERROR_SUCCESS ? S_OK : E_FAIL;
}

HRESULT DeleteDeviceFactoryEntry() {
  HKEY software = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSoftware, 0, KEY_WRITE, &software) != ERROR_SUCCESS) {
    return E_FAIL;
  }
  // Only the last part of the relative path, Trivane, is removed; Software itself stays open only
  // until the next line.
  const LSTATUS deleted = RegDeleteKeyW(software, kDeviceKey);
  const LSTATUS closed = RegCloseKey(software);
  return deleted == ERROR_SUCCESS && closed == ERROR_SUCCESS ? S_OK : E_FAIL;
}
