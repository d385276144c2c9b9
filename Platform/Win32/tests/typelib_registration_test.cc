/*
 * Checks how type libraries loaded from ".tlb" text files are recorded under
 * HKEY_CLASSES_ROOT\TypeLib and how they are removed again. Each test writes a text library with
 * Load, registers or unregisters it, and reads the registry back through DefaultOf, KeyExists and
 * SubKeysOf. Every library the fixture writes carries the same libid, so all versions and
 * platforms land under kLibKey. The fixture's registry_ and files_ members exist for the length of
 * each test, and the failure test uses registry_ to replace the registry contents.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "qvwin32/com.h"
#include "qvwin32/registry.h"
#include "qvwin32/text.h"
#include "temp_registry.h"

namespace {

// Must be the same identifier as the libid line Load writes and the braces in kLibKey, since
// UnRegisterTypeLib is given this value while the checks read kLibKey.
constexpr GUID kLibId = {
    0x90AA7AA6, 0x6247, 0x4D68, {0x9C, 0xC6, 0x89, 0xD6, 0x37, 0x2D, 0xF4, 0x45}};
// Relative to HKEY_CLASSES_ROOT, which is the root every helper below opens from.
constexpr wchar_t kLibKey[] = L"TypeLib\\{90AA7AA6-6247-4D68-9CC6-89D6372DF445}";

class TypeLibRegistrationTest : public ::testing::Test {
 protected:
  // Loads a ".tlb" text with the given version line and extra lines.
  ITypeLib* Load(const std::string& version, const std::string& extra) {
    // Only the version and the extra lines vary, and the file name follows the version, so
    // Load("1.0", ...) writes "lib1.0.tlb".
    const std::string path =
        files_.Write("lib" + version + ".tlb",
                     "QVTYPELIB 1\nname = TRIVANEDEVICELib\n"
                     "libid = {90AA7AA6-6247-4D68-9CC6-89D6372DF445}\nversion = " +
                         version + "\n" + extra);
    ITypeLib* typelib = nullptr;
    // EXPECT rather than ASSERT because gtest's ASSERT cannot return a value; on failure typelib
    // stays nullptr, which callers check with ASSERT_NE.
    EXPECT_EQ(LoadTypeLib(QvWiden(path).c_str(), &typelib), S_OK);
    return typelib;
  }

  // The default value of HKEY_CLASSES_ROOT\<path>, "(absent)" when the key
  // or the value does not exist.
  static std::wstring DefaultOf(const std::wstring& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
      return L"(absent)";
    }
    DWORD type = 0;
    DWORD size = 0;
    // A key that exists without a default value also yields "(absent)", while an empty REG_SZ
    // yields "".
    std::wstring text = L"(absent)";
    // This first query passes no buffer, so it only learns the type and the size in bytes.
    if (RegQueryValueExW(key, nullptr, nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
      // One extra wchar_t keeps the text terminated even when the stored data has no zero; for
      // example, 10 bytes gives 5 + 1 = 6 characters.
      std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 1, L'\0');
      EXPECT_EQ(RegQueryValueExW(key, nullptr, nullptr, &type,
                                 reinterpret_cast<LPBYTE>(buffer.data()), &size),
                ERROR_SUCCESS);
      EXPECT_EQ(type, REG_SZ) << path;
      text = buffer.data();
    }
    RegCloseKey(key);
    return text;
  }

  // True only when the key can be opened for reading.
  static bool KeyExists(const std::wstring& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
      return false;
    }
    RegCloseKey(key);
    return true;
  }

  // The names of the sub-keys of HKEY_CLASSES_ROOT\<path>, in order.
  static std::vector<std::string> SubKeysOf(const std::wstring& path) {
    std::vector<std::string> names;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
      return names;
    }
    char name[256];
    // RegEnumKeyExA overwrites size with the length of the name, so the loop resets it before each
    // call; enumeration stops at the first call that does not succeed.
    DWORD size = sizeof name;
    for (DWORD i = 0;
         RegEnumKeyExA(key, i, name, &size, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
         ++i, size = sizeof name) {
      names.emplace_back(name);
    }
    RegCloseKey(key);
    return names;
  }

  TempRegistry registry_;
  TempFolder files_;
};

// The version key's default value is the help string, and "0\win32" holds the library path, with
// FLAGS and HELPDIR beside them.
TEST_F(TypeLibRegistrationTest, WritesTheKeysWindowsWrites) {
  ITypeLib* typelib = Load("1.0", "helpstring = TrivaneDevice 1.0 Type Library\n");
  ASSERT_NE(typelib, nullptr);
  ASSERT_EQ(RegisterTypeLib(typelib, L"/opt/q/libtrivanedevice.so", L"/opt/q"), S_OK);
  typelib->Release();

  const std::wstring version = std::wstring(kLibKey) + L"\\1.0";
  EXPECT_EQ(DefaultOf(version), L"TrivaneDevice 1.0 Type Library");
  EXPECT_EQ(DefaultOf(version + L"\\0\\win32"), L"/opt/q/libtrivanedevice.so");
  EXPECT_EQ(DefaultOf(version + L"\\FLAGS"), L"0");
  EXPECT_EQ(DefaultOf(version + L"\\HELPDIR"), L"/opt/q");
  // Comparing the whole list also proves that nothing else is written under the version key.
  EXPECT_EQ(SubKeysOf(version), (std::vector<std::string>{"0", "FLAGS", "HELPDIR"}));
  EXPECT_EQ(SubKeysOf(version + L"\\0"), std::vector<std::string>{"win32"});
}

// The version and the locale go into key names as hex and the flags as decimal: 10.11 becomes
// "a.b", lcid 1033 becomes "409", and flags 12 stays "12".
TEST_F(TypeLibRegistrationTest, VersionAndLocaleInHexFlagsInDecimal) {
  ITypeLib* typelib = Load("10.11", "lcid = 1033\nsyskind = win64\nflags = 12\n");
  ASSERT_NE(typelib, nullptr);
  ASSERT_EQ(RegisterTypeLib(typelib, L"/opt/q/x.tlb", nullptr), S_OK);
  typelib->Release();

  const std::wstring version = std::wstring(kLibKey) + L"\\a.b";
  // Without a help string the default value is present but empty, not "(absent)".
  EXPECT_EQ(DefaultOf(version), L"");  // no help string
  EXPECT_EQ(DefaultOf(version + L"\\409\\win64"), L"/opt/q/x.tlb");
  EXPECT_EQ(DefaultOf(version + L"\\FLAGS"), L"12");
  // A null help folder still creates HELPDIR, with an empty value.
  EXPECT_EQ(DefaultOf(version + L"\\HELPDIR"), L"");

  // A second library with the same libid and a different syskind goes under its own platform key,
  // "win16".
  ITypeLib* win16 = Load("1.0", "syskind = win16\n");
  ASSERT_EQ(RegisterTypeLib(win16, L"C:\\old.tlb", nullptr), S_OK);
  win16->Release();
  EXPECT_EQ(DefaultOf(std::wstring(kLibKey) + L"\\1.0\\0\\win16"), L"C:\\old.tlb");
}

TEST_F(TypeLibRegistrationTest, UnregisterRemovesVersionThenLibraryKey) {
  for (const char* version : {"1.0", "2.0"}) {
    ITypeLib* typelib = Load(version, "helpstring = h\n");
    ASSERT_EQ(RegisterTypeLib(typelib, L"/p", L"/"), S_OK);
    typelib->Release();
  }
  // The arguments are the libid, the major and minor version, the locale and the platform;
  // removing 1.0 must leave 2.0 in place.
  ASSERT_EQ(UnRegisterTypeLib(kLibId, 1, 0, 0, SYS_WIN32), S_OK);
  EXPECT_FALSE(KeyExists(std::wstring(kLibKey) + L"\\1.0"));
  EXPECT_EQ(SubKeysOf(kLibKey), std::vector<std::string>{"2.0"});

  ASSERT_EQ(UnRegisterTypeLib(kLibId, 2, 0, 0, SYS_WIN32), S_OK);
  // Removing the last version also removes the library key, but never the shared TypeLib key.
  EXPECT_FALSE(KeyExists(kLibKey));
  EXPECT_TRUE(KeyExists(L"TypeLib"));
}

TEST_F(TypeLibRegistrationTest, UnregisterKeepsOtherPlatformsOfTheVersion) {
  for (const char* syskind : {"win32", "win64"}) {
    ITypeLib* typelib = Load("1.0", std::string("syskind = ") + syskind + "\n");
    ASSERT_EQ(RegisterTypeLib(typelib, L"/p", L"/"), S_OK);
    typelib->Release();
  }
  // Only the win64 entry goes; the version key and its FLAGS stay because win32 is still
  // registered.
  ASSERT_EQ(UnRegisterTypeLib(kLibId, 1, 0, 0, SYS_WIN64), S_OK);
  const std::wstring version = std::wstring(kLibKey) + L"\\1.0";
  EXPECT_EQ(SubKeysOf(version + L"\\0"), std::vector<std::string>{"win32"});
  EXPECT_EQ(DefaultOf(version + L"\\FLAGS"), L"0");
}

// Unregistering fails when nothing is registered, and also when any one of the minor version, the
// locale or the platform differs; none of these calls touches the existing entry.
TEST_F(TypeLibRegistrationTest, UnregisterOfWhatIsNotRegistered) {
  EXPECT_EQ(UnRegisterTypeLib(kLibId, 1, 0, 0, SYS_WIN32), TYPE_E_LIBNOTREGISTERED);
  ITypeLib* typelib = Load("1.0", "");
  ASSERT_EQ(RegisterTypeLib(typelib, L"/p", L"/"), S_OK);
  typelib->Release();
  EXPECT_EQ(UnRegisterTypeLib(kLibId, 1, 1, 0, SYS_WIN32), TYPE_E_LIBNOTREGISTERED);
  EXPECT_EQ(UnRegisterTypeLib(kLibId, 1, 0, 0x409, SYS_WIN32), TYPE_E_LIBNOTREGISTERED);
  EXPECT_EQ(UnRegisterTypeLib(kLibId, 1, 0, 0, SYS_WIN64), TYPE_E_LIBNOTREGISTERED);
  EXPECT_EQ(DefaultOf(std::wstring(kLibKey) + L"\\1.0\\0\\win32"), L"/p");  // untouched
}

TEST_F(TypeLibRegistrationTest, RegistryFailureIsReported) {
  ITypeLib* typelib = Load("1.0", "");
  ASSERT_NE(typelib, nullptr);
  registry_.Overwrite("[HKEY_LOCAL_MACHINE\\Software\n");  // malformed: never written over
  // Both registering and unregistering report the unusable registry as TYPE_E_REGISTRYACCESS.
  EXPECT_EQ(RegisterTypeLib(typelib, L"/p", L"/"), TYPE_E_REGISTRYACCESS);
  EXPECT_EQ(UnRegisterTypeLib(kLibId, 1, 0, 0, SYS_WIN32), TYPE_E_REGISTRYACCESS);
  // A null type library or a null path is refused with E_INVALIDARG.
  EXPECT_EQ(RegisterTypeLib(nullptr, L"/p", L"/"), E_INVALIDARG);
  EXPECT_EQ(RegisterTypeLib(typelib, nullptr, L"/"), E_INVALIDARG);
  typelib->Release();
}

}  // namespace
