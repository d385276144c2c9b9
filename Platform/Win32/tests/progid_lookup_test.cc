/*
 * Tests the conversion between a class id and its ProgID through the emulated registry below
 * HKEY_CLASSES_ROOT. Each test has its own TempRegistry. SetDefault writes the default values that
 * the two lookups read: CLSID\{id}\ProgID for the id-to-name direction, and <ProgID>\CLSID for the
 * name-to-id direction. The tests cover the found case, missing or empty entries, unparsable class
 * strings and a registry file that cannot be parsed, and they check what the output parameters
 * hold after a failure.
 */
#include <string>

#include <gtest/gtest.h>

#include "qvwin32/com.h"
#include "qvwin32/registry.h"
#include "temp_registry.h"

namespace {

// kClass and kClassKey must name the same id: the key text is the braced, uppercase form of
// kClass's fields, in order.
constexpr CLSID kClass = {
    0x6798788B, 0x26B5, 0x4AC3, {0x94, 0xC3, 0x9F, 0x84, 0xDE, 0xB6, 0xAB, 0x1D}};
constexpr wchar_t kClassKey[] = L"CLSID\\{6798788B-26B5-4AC3-94C3-9F84DEB6AB1D}";

class ProgIdLookupTest : public ::testing::Test {
 protected:
  // Creates HKEY_CLASSES_ROOT\<path> with `text` as its default value.
  static void SetDefault(const std::wstring& path, const std::wstring& text) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    // The byte count includes the terminating wide null, so it is (size + 1) wide characters; an
    // empty text gives 2 bytes on a 2-byte wchar_t.
    ASSERT_EQ(RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                             static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }

  TempRegistry registry_;
};

TEST_F(ProgIdLookupTest, FindsTheRegisteredProgIdBothWays) {
  SetDefault(std::wstring(kClassKey) + L"\\ProgID", L"Quorvel.TrivaneDriver.1");
  // The id is stored in lowercase while the class key is uppercase, so CLSIDFromProgID must parse
  // it without regard to case to get kClass back.
  SetDefault(L"Quorvel.TrivaneDriver.1\\CLSID", L"{6798788b-26b5-4ac3-94c3-9f84deb6ab1d}");

  LPWSTR progid = nullptr;
  ASSERT_EQ(ProgIDFromCLSID(kClass, &progid), S_OK);
  EXPECT_STREQ(progid, L"Quorvel.TrivaneDriver.1");
  // The returned string is allocated for the caller, which frees it with CoTaskMemFree.
  CoTaskMemFree(progid);

  CLSID clsid{};
  ASSERT_EQ(CLSIDFromProgID(L"quorvel.trivanedriver.1", &clsid), S_OK);  // keys ignore case
  EXPECT_TRUE(clsid == kClass);
}

TEST_F(ProgIdLookupTest, ClassWithoutProgIdIsNotRegistered) {
  // progid starts non-null, so the check below proves that a failed lookup writes null into it.
  LPWSTR progid = reinterpret_cast<LPWSTR>(1);
  EXPECT_EQ(ProgIDFromCLSID(kClass, &progid), REGDB_E_CLASSNOTREG);  // no class key at all
  EXPECT_EQ(progid, nullptr);

  SetDefault(kClassKey, L"Trivane driver");  // class key, no ProgID below it
  EXPECT_EQ(ProgIDFromCLSID(kClass, &progid), REGDB_E_CLASSNOTREG);
  // An empty ProgID text counts as not registered, the same as a missing one.
  SetDefault(std::wstring(kClassKey) + L"\\ProgID", L"");  // ProgID key, empty text
  EXPECT_EQ(ProgIDFromCLSID(kClass, &progid), REGDB_E_CLASSNOTREG);
  // A null output pointer is an argument error, E_INVALIDARG, not a lookup result.
  EXPECT_EQ(ProgIDFromCLSID(kClass, nullptr), E_INVALIDARG);
}

TEST_F(ProgIdLookupTest, ProgIdLookupFailures) {
  // The ProgID key exists but its CLSID text cannot be parsed. That gives CO_E_CLASSSTRING, which
  // is different from REGDB_E_CLASSNOTREG for a name with no key at all.
  SetDefault(L"Broken.Class\\CLSID", L"{not a class id}");
  struct Case {
    const wchar_t* progid;
    HRESULT expected;
  } cases[] = {
      {L"Unknown.Class", REGDB_E_CLASSNOTREG},
      {L"Broken.Class", CO_E_CLASSSTRING},
      {L"Broken.Class\\CLSID", CO_E_CLASSSTRING},  // a path, not one name
      {L"", CO_E_CLASSSTRING},
  };
  for (const auto& c : cases) {
    // clsid starts as GUID_NULL and must still be GUID_NULL after every failure.
    CLSID clsid = GUID_NULL;
    EXPECT_EQ(CLSIDFromProgID(c.progid, &clsid), c.expected) << c.progid;
    EXPECT_TRUE(clsid == GUID_NULL) << c.progid;
  }
}

TEST_F(ProgIdLookupTest, MalformedRegistryFileIsAReadFailure) {
  // The file no longer has the expected header, so the lookup reports REGDB_E_READREGDB rather
  // than not-registered, and it still sets progid to null.
  registry_.Overwrite("this is no registry file\n");
  LPWSTR progid = nullptr;
  EXPECT_EQ(ProgIDFromCLSID(kClass, &progid), REGDB_E_READREGDB);
  EXPECT_EQ(progid, nullptr);
}

}  // namespace
