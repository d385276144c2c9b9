// The Trivane device server, loaded and called as a registration tool does.
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "qvwin32/com.h"
#include "qvwin32/loader.h"
#include "qvwin32/registry.h"
#include "qvwin32/resources.h"
#include "qvwin32/text.h"
// The registry store's test hook that makes its next file write fail.
#include "../../../../Platform/Win32/src/file_env.h"

namespace {

using ServerFunction = HRESULT (*)();
using GetClassObjectFunction = HRESULT (*)(REFCLSID, REFIID, LPVOID*);

// Same values as the library's identifiers, written out here so that the built library is checked
// against fixed numbers.
constexpr CLSID kDriverClass = {
    0x6798788B, 0x26B5, 0x4AC3, {0x94, 0xC3, 0x9F, 0x84, 0xDE, 0xB6, 0xAB, 0x1D}};
constexpr CLSID kResourceSwitch = {
    0x1D5EB087, 0x2522, 0x4A12, {0x94, 0x18, 0x8D, 0x9F, 0xD5, 0x49, 0x26, 0xD5}};
constexpr GUID kLibId = {
    0x90AA7AA6, 0x6247, 0x4D68, {0x9C, 0xC6, 0x89, 0xD6, 0x37, 0x2D, 0xF4, 0x45}};
// The version subkey that type library registration creates under HKEY_CLASSES_ROOT; the text in
// braces is kLibId.
constexpr wchar_t kTypeLibVersionKey[] = L"TypeLib\\{90AA7AA6-6247-4D68-9CC6-89D6372DF445}\\1.0";
constexpr wchar_t kDeviceKey[] = L"Software\\quorvel\\devicefactory\\Trivane";
// The ProgID that RegisterDriverClass stores, which the device entry's ProgId value must repeat.
constexpr wchar_t kDriverProgId[] = L"Quorvel.TrivaneDriver.1";

// One registry value as read back: name, type and data.
struct Value {
  std::wstring name;
  DWORD type;
  std::vector<BYTE> data;
  // The defaulted comparison makes two values equal only when name, type and every data byte
  // match, so a missing terminator or a different type fails.
  bool operator==(const Value&) const = default;
};

// gtest uses this overload to print a Value in failure messages. The text is shown only for REG_SZ
// data of at least one wide character, and the number only for REG_DWORD data of exactly DWORD
// size.
void PrintTo(const Value& value, std::ostream* out) {
  *out << QvNarrow(value.name) << " type " << value.type << " (" << value.data.size() << " bytes)";
  if (value.type == REG_SZ && value.data.size() >= sizeof(wchar_t)) {
    *out << " \"" << QvNarrow(reinterpret_cast<const wchar_t*>(value.data.data())) << "\"";
  } else if (value.type == REG_DWORD && value.data.size() == sizeof(DWORD)) {
    *out << " " << *reinterpret_cast<const DWORD*>(value.data.data());
  }
}

Value Text(const wchar_t* name, const std::wstring& text) {
  const auto* bytes = reinterpret_cast<const BYTE*>(text.c_str());
  // Sizes the data the same way SetText does, terminator included, so a value the library wrote
  // compares equal; L"Trivane", for example, gives 8 wide characters of data.
  return {name, REG_SZ, std::vector<BYTE>(bytes, bytes + (text.size() + 1) * sizeof(wchar_t))};
}

Value Number(const wchar_t* name, DWORD number) {
  const auto* bytes = reinterpret_cast<const BYTE*>(&number);
  return {name, REG_DWORD, std::vector<BYTE>(bytes, bytes + sizeof number)};
}

class DeviceRegistrationTest : public ::testing::Test {
 protected:
  // Runs once for the suite: the library stays loaded across tests and the four exports are looked
  // up once. A missing export is caught by SetUp in every test.
  static void SetUpTestSuite() {
    library_ = LoadLibraryA(QV_BIN_DIR "/trivanedevice.dll");
    ASSERT_NE(library_, nullptr) << "error " << GetLastError();
    register_ = reinterpret_cast<ServerFunction>(GetProcAddress(library_, "DllRegisterServer"));
    unregister_ = reinterpret_cast<ServerFunction>(GetProcAddress(library_, "DllUnregisterServer"));
    can_unload_ = reinterpret_cast<ServerFunction>(GetProcAddress(library_, "DllCanUnloadNow"));
    get_class_object_ =
        reinterpret_cast<GetClassObjectFunction>(GetProcAddress(library_, "DllGetClassObject"));
  }
  static void TearDownTestSuite() {
    if (library_ != nullptr) FreeLibrary(library_);
    library_ = nullptr;
  }

  // A registry file of the test's own, set before the first registry call.
  void SetUp() override {
    ASSERT_NE(register_, nullptr);
    ASSERT_NE(unregister_, nullptr);
    ASSERT_NE(can_unload_, nullptr);
    ASSERT_NE(get_class_object_, nullptr);
    std::string pattern = (std::filesystem::temp_directory_path() / "qvdev-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    // mkdtemp fills in the six X's in place, so pattern is handed over as a writable buffer.
    // Pointing QUORVEL_REGISTRY at a file inside the fresh folder gives each test an empty
    // registry, and the overwrite flag 1 replaces the previous test's setting.
    setenv("QUORVEL_REGISTRY", (folder_ + "/registry.reg").c_str(), 1);
  }
  void TearDown() override {
    // The error_code overload keeps cleanup from throwing when the removal fails.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  // Registers the device's driver class with its ProgID, as its own server
  // would.
  static void RegisterDriverClass() {
    HKEY key = nullptr;
    // ProgIDFromCLSID in the library reads this default value. Without it, registration stops with
    // REGDB_E_CLASSNOTREG after the type library has been registered.
    ASSERT_EQ(
        RegCreateKeyExW(HKEY_CLASSES_ROOT, L"CLSID\\{6798788B-26B5-4AC3-94C3-9F84DEB6AB1D}\\ProgID",
                        0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    const std::wstring progid = kDriverProgId;
    // A null value name sets the key's default value; the size includes the terminator.
    ASSERT_EQ(RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(progid.c_str()),
                             static_cast<DWORD>((progid.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }

  static bool KeyExists(HKEY root, const std::wstring& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
  }

  // The default value of HKEY_CLASSES_ROOT\<path>; "(absent)" when missing.
  static std::wstring DefaultOf(const std::wstring& path) {
    const std::vector<Value> values = ValuesOf(HKEY_CLASSES_ROOT, path);
    for (const Value& value : values) {
      // An empty name marks the default value. Only REG_SZ data is accepted, and it must end in a
      // null, since it is read as a C string.
      if (value.name.empty() && value.type == REG_SZ) {
        return reinterpret_cast<const wchar_t*>(value.data.data());
      }
    }
    return L"(absent)";
  }

  // Every value of a key, in the store's order.
  static std::vector<Value> ValuesOf(HKEY root, const std::wstring& path) {
    std::vector<Value> values;
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return values;
    // name_size and size are reset on each pass because RegEnumValueW replaces them with the
    // lengths it returned. The loop ends at the first status that is not success: normally
    // ERROR_NO_MORE_ITEMS, but also when a name or data does not fit the buffers.
    for (DWORD index = 0;; ++index) {
      wchar_t name[256];
      DWORD name_size = 256;
      DWORD type = 0;
      BYTE data[1024];
      DWORD size = sizeof data;
      if (RegEnumValueW(key, index, name, &name_size, nullptr, &type, data, &size) !=
          ERROR_SUCCESS) {
        break;
      }
      // name_size holds the name's length without its terminator, so no null ends up inside the
      // wstring.
      values.push_back({std::wstring(name, name_size), type, std::vector<BYTE>(data, data + size)});
    }
    RegCloseKey(key);
    return values;
  }

  // The library's full path, as it registers it.
  static std::wstring LibraryPath() {
    wchar_t path[4096];
    // The returned length excludes the terminator and sets the string's size.
    const DWORD length = GetModuleFileNameW(library_, path, 4096);
    return std::wstring(path, length);
  }

  static std::vector<Value> ExpectedDeviceValues() {
    // Listed in the order WriteDeviceFactoryEntry writes the values; because ValuesOf keeps the
    // store's order, comparing the vectors checks that order too.
    return {Text(L"ProgId", kDriverProgId),
            Number(L"DeviceType", 180),
            Text(L"Description", L"Trivane"),
            Number(L"DeviceFlags", 3),
            Text(L"FilterString", L"*.a2l"),
            Text(L"DeviceResourceSwitchCLSID", L"{1D5EB087-2522-4A12-9418-8D9FD54926D5}")};
  }

  // Static, so the handle and the exports set up once in SetUpTestSuite are shared by every test.
  static inline HMODULE library_ = nullptr;
  static inline ServerFunction register_ = nullptr;
  static inline ServerFunction unregister_ = nullptr;
  static inline ServerFunction can_unload_ = nullptr;
  static inline GetClassObjectFunction get_class_object_ = nullptr;
  // The test's own temporary folder, which holds registry.reg and is removed in TearDown.
  std::string folder_;
};

TEST_F(DeviceRegistrationTest, RegistersTypeLibraryAndDeviceEntry) {
  RegisterDriverClass();
  ASSERT_EQ(register_(), S_OK);

  const std::wstring path = LibraryPath();
  const std::wstring version = kTypeLibVersionKey;
  EXPECT_EQ(DefaultOf(version), L"TrivaneDevice 1.0 Type Library");
  // The win32 subkey under locale 0 holds the full path of the loaded library.
  EXPECT_EQ(DefaultOf(version + L"\\0\\win32"), path);
  EXPECT_EQ(DefaultOf(version + L"\\FLAGS"), L"0");
  // HELPDIR must be the library's folder: the path up to its last '/', with no trailing separator.
  EXPECT_EQ(DefaultOf(version + L"\\HELPDIR"), path.substr(0, path.rfind(L'/')));
  EXPECT_EQ(ValuesOf(HKEY_LOCAL_MACHINE, kDeviceKey), ExpectedDeviceValues());
}

TEST_F(DeviceRegistrationTest, RegisteringTwiceKeepsOneEntryWithTheSameValues) {
  RegisterDriverClass();
  ASSERT_EQ(register_(), S_OK);
  // The second run rewrites the same values instead of adding a key or duplicate values.
  ASSERT_EQ(register_(), S_OK);
  EXPECT_EQ(ValuesOf(HKEY_LOCAL_MACHINE, kDeviceKey), ExpectedDeviceValues());

  HKEY factory = nullptr;
  ASSERT_EQ(
      RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\quorvel\\devicefactory", 0, KEY_READ, &factory),
      ERROR_SUCCESS);
  char name[256];
  DWORD size = sizeof name;
  // Index 0 must be Trivane and index 1 must lie past the end, so the factory key holds exactly
  // one subkey; size is reset in between because the first call stored the name's length in it.
  EXPECT_EQ(RegEnumKeyExA(factory, 0, name, &size, nullptr, nullptr, nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_STREQ(name, "Trivane");
  size = sizeof name;
  EXPECT_EQ(RegEnumKeyExA(factory, 1, name, &size, nullptr, nullptr, nullptr, nullptr),
            ERROR_NO_MORE_ITEMS);
  RegCloseKey(factory);
}

TEST_F(DeviceRegistrationTest, WithoutTheDriverClassOnlyTheTypeLibraryIsRegistered) {
  // Without RegisterDriverClass the ProgID lookup fails after the type library was registered: its
  // win32 path is present, but not even Software\quorvel has been created.
  EXPECT_EQ(register_(), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(DefaultOf(std::wstring(kTypeLibVersionKey) + L"\\0\\win32"), LibraryPath());
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, L"Software\\quorvel"));
}

TEST_F(DeviceRegistrationTest, UnregisterRemovesTypeLibraryAndDeviceKeyOnly) {
  RegisterDriverClass();
  ASSERT_EQ(register_(), S_OK);
  ASSERT_EQ(unregister_(), S_OK);
  // The whole TypeLib GUID key goes, but of the device path only Trivane is removed and
  // devicefactory stays.
  EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, L"TypeLib\\{90AA7AA6-6247-4D68-9CC6-89D6372DF445}"));
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kDeviceKey));
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, L"Software\\quorvel\\devicefactory"));
  // The driver's own registration is not this library's to remove.
  EXPECT_EQ(DefaultOf(L"CLSID\\{6798788B-26B5-4AC3-94C3-9F84DEB6AB1D}\\ProgID"), kDriverProgId);
}

TEST_F(DeviceRegistrationTest, UnregisterWithTheKeyMissingFailsAfterTheTypeLibrary) {
  // Leaves a registered type library and no device key.
  ASSERT_EQ(register_(), REGDB_E_CLASSNOTREG);  // type library only
  // E_FAIL comes from the missing device key, yet the type library was unregistered first, as the
  // next check shows.
  EXPECT_EQ(unregister_(), E_FAIL);
  EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, kTypeLibVersionKey));
}

TEST_F(DeviceRegistrationTest, UnregisterStopsWhenTheTypeLibraryIsNotRegistered) {
  RegisterDriverClass();
  ASSERT_EQ(register_(), S_OK);
  // Removes the type library directly, so DllUnregisterServer fails at its first step and returns
  // that error unchanged, leaving the device key untouched.
  ASSERT_EQ(UnRegisterTypeLib(kLibId, 1, 0, 0, SYS_WIN32), S_OK);
  EXPECT_EQ(unregister_(), TYPE_E_LIBNOTREGISTERED);
  EXPECT_EQ(ValuesOf(HKEY_LOCAL_MACHINE, kDeviceKey), ExpectedDeviceValues());
}

TEST_F(DeviceRegistrationTest, RegistryFailureStopsAtTheTypeLibrary) {
  RegisterDriverClass();
  const std::string registry = folder_ + "/registry.reg";
  FILE* file = std::fopen(registry.c_str(), "w");
  ASSERT_NE(file, nullptr);
  // The file exists before any registry call, so RegisterTypeLib is the first step to hit it; both
  // exports return the type library's registry error without reaching the device entry.
  std::fputs("[HKEY_LOCAL_MACHINE\\Software\n", file);  // malformed: never written over
  std::fclose(file);
  EXPECT_EQ(register_(), TYPE_E_REGISTRYACCESS);
  EXPECT_EQ(unregister_(), TYPE_E_REGISTRYACCESS);
}

// With everything registered, a second registration writes nothing for the
// type library (the store skips values that do not change); the first value
// of the device entry that changes is then the first write, and it fails.
TEST_F(DeviceRegistrationTest, RegistryFailureInTheDeviceEntryIsEFail) {
  RegisterDriverClass();
  ASSERT_EQ(register_(), S_OK);
  HKEY device = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kDeviceKey, 0, KEY_WRITE, &device), ERROR_SUCCESS);
  // Two values made to differ from what registration writes; they sit at indices 3 and 4 of the
  // expected list.
  const DWORD stale = 7;
  ASSERT_EQ(RegSetValueExW(device, L"DeviceFlags", 0, REG_DWORD,
                           reinterpret_cast<const BYTE*>(&stale), sizeof stale),
            ERROR_SUCCESS);
  const std::wstring old_filter = L"*.old";
  ASSERT_EQ(RegSetValueExW(device, L"FilterString", 0, REG_SZ,
                           reinterpret_cast<const BYTE*>(old_filter.c_str()),
                           static_cast<DWORD>((old_filter.size() + 1) * sizeof(wchar_t))),
            ERROR_SUCCESS);
  RegCloseKey(device);

  // Fails the next file write at its rename step with ENOSPC. Because ProgId, DeviceType and
  // Description are unchanged and skipped, that write is the one for DeviceFlags.
  qvwin32::FailNextWriteForTesting(qvwin32::WriteStep::kRename, ENOSPC);
  EXPECT_EQ(register_(), E_FAIL);
  qvwin32::FailNextWriteForTesting(qvwin32::WriteStep::kRename, 0);
  std::vector<Value> expected = ExpectedDeviceValues();
  expected[3] = Number(L"DeviceFlags", stale);    // the failed write changed nothing
  expected[4] = Text(L"FilterString", L"*.old");  // and nothing after it was written
  EXPECT_EQ(ValuesOf(HKEY_LOCAL_MACHINE, kDeviceKey), expected);

  ASSERT_EQ(register_(), S_OK);  // a later registration mends the entry
  EXPECT_EQ(ValuesOf(HKEY_LOCAL_MACHINE, kDeviceKey), ExpectedDeviceValues());
}

TEST_F(DeviceRegistrationTest, ServesNoClass) {
  // Covers the served-class ids, the library id, the null GUID and an interface id, all of which
  // must be rejected the same way.
  for (const GUID& clsid : {kDriverClass, kResourceSwitch, kLibId, GUID_NULL, IID_IUnknown}) {
    // object starts out non-null, pointing at itself, so the check below shows that the export
    // clears it on failure.
    void* object = &object;
    EXPECT_EQ(get_class_object_(clsid, IID_IUnknown, &object), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(object, nullptr);
  }
  // A null out pointer wins over the class lookup: kLibId with a valid pointer gives
  // CLASS_E_CLASSNOTAVAILABLE instead.
  EXPECT_EQ(get_class_object_(kLibId, IID_IUnknown, nullptr), E_POINTER);
  // No object was handed out above, so the library reports that it can be unloaded.
  EXPECT_EQ(can_unload_(), S_OK);
}

TEST_F(DeviceRegistrationTest, ResourcesDescribeTheLibrary) {
  ITypeLib* typelib = nullptr;
  // The type library is read from the library file itself, at the same path it registered.
  ASSERT_EQ(LoadTypeLib(LibraryPath().c_str(), &typelib), S_OK);
  TLIBATTR* attr = nullptr;
  ASSERT_EQ(typelib->GetLibAttr(&attr), S_OK);
  EXPECT_TRUE(attr->guid == kLibId);
  EXPECT_EQ(attr->wMajorVerNum, 1);
  EXPECT_EQ(attr->wMinorVerNum, 0);
  // 0 is the neutral locale declared in the library's resources.
  EXPECT_EQ(attr->lcid, 0u);
  EXPECT_EQ(attr->syskind, SYS_WIN32);
  typelib->ReleaseTLibAttr(attr);
  wchar_t* name = nullptr;
  // Index -1 asks for the library's own documentation, whose name is the library name.
  ASSERT_EQ(typelib->GetDocumentation(-1, &name, nullptr), S_OK);
  EXPECT_STREQ(name, L"TRIVANEDEVICELib");
  CoTaskMemFree(name);
  // The type library carries attributes only, no types.
  EXPECT_EQ(typelib->GetTypeInfoCount(), 0u);
  typelib->Release();

  char text[64];
  // 13 is the length of "TrivaneDevice" without its terminator.
  EXPECT_EQ(QvLoadStringLang(library_, 100, LANG_ENGLISH_US, text, sizeof text), 13);
  EXPECT_STREQ(text, "TrivaneDevice");
  DWORD handle = 0;
  // Looked up by file name rather than path; the test only checks that version information is
  // present.
  EXPECT_GT(GetFileVersionInfoSizeA("trivanedevice.dll", &handle), 0u);
}

}  // namespace
