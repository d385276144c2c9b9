// The registry functions' Windows semantics: handles, access, buffers, text
// forms, enumeration order, deletion rules and error codes.
#include "qvwin32/registry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "registry_test_support.h"

namespace {

// Fixture for every test. The fixture is built anew for each test, so `registry_` gives each test
// an empty registry file that the registry functions find through the environment. Every handle
// the helpers hand out is recorded in `handles_` so that TearDown can close it while the scratch
// file is still in use.
class RegistryTest : public ::testing::Test {
 protected:
  // Creates `path` below HKEY_LOCAL_MACHINE with all access.
  HKEY Create(const char* path, DWORD* disposition = nullptr) {
    HKEY key = nullptr;
    // EXPECT rather than ASSERT, because a fatal assertion cannot return an HKEY. On failure `key`
    // stays nullptr, is still recorded, and the close in TearDown simply fails.
    EXPECT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, path, 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_ALL_ACCESS, nullptr, &key, disposition),
              ERROR_SUCCESS)
        << path << ": " << QvRegistryLastErrorText();
    // Recorded so the test body never has to close what it creates.
    handles_.push_back(key);
    return key;
  }
  HKEY Open(const char* path, REGSAM access, LONG expected = ERROR_SUCCESS) {
    // Seeded with a non-null value so that the check below proves a failed open writes nullptr,
    // rather than leaving the output untouched.
    HKEY key = reinterpret_cast<HKEY>(1);
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, access, &key), expected) << path;
    if (expected != ERROR_SUCCESS) {
      EXPECT_EQ(key, nullptr);
    }
    // Only handles that were actually returned are recorded; failed opens leave nothing to close.
    if (key != nullptr) handles_.push_back(key);
    return key;
  }
  // The size 4 is the byte size of the DWORD. A failed ASSERT here ends only this helper, not the
  // calling test.
  static void SetDword(HKEY key, const char* name, DWORD value) {
    ASSERT_EQ(RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4),
              ERROR_SUCCESS);
  }
  static void SetText(HKEY key, const char* name, const std::string& text) {
    // The size counts the terminating zero, so "abc" is stored as 4 bytes.
    ASSERT_EQ(RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                             static_cast<DWORD>(text.size() + 1)),
              ERROR_SUCCESS);
  }
  // The names RegEnumValueA (or RegEnumKeyExA) lists, in order.
  static std::vector<std::string> ValueNames(HKEY key) {
    std::vector<std::string> names;
    char name[256];
    for (DWORD i = 0;; ++i) {
      // Reset on every pass because each call overwrites `size` with the length of the name it
      // returned.
      DWORD size = sizeof name;
      // Indexes count up from 0 until the registry answers ERROR_NO_MORE_ITEMS, which is the
      // normal end of the list.
      const LONG status = RegEnumValueA(key, i, name, &size, nullptr, nullptr, nullptr, nullptr);
      if (status == ERROR_NO_MORE_ITEMS) break;
      EXPECT_EQ(status, ERROR_SUCCESS);
      // Any other error also stops the loop, so a failing key cannot make it run forever.
      if (status != ERROR_SUCCESS) break;
      // On success `size` is the name length without its zero, as the "alpha" check later shows
      // (5, not 6).
      names.emplace_back(name, size);
    }
    return names;
  }
  // The same walk as ValueNames, over sub-key names instead of value names.
  static std::vector<std::string> KeyNames(HKEY key) {
    std::vector<std::string> names;
    char name[256];
    for (DWORD i = 0;; ++i) {
      DWORD size = sizeof name;
      const LONG status = RegEnumKeyExA(key, i, name, &size, nullptr, nullptr, nullptr, nullptr);
      if (status == ERROR_NO_MORE_ITEMS) break;
      EXPECT_EQ(status, ERROR_SUCCESS);
      if (status != ERROR_SUCCESS) break;
      names.emplace_back(name, size);
    }
    return names;
  }

  // Results are ignored because some recorded handles are nullptr, or were already closed by the
  // test itself.
  void TearDown() override {
    for (HKEY key : handles_) (void)RegCloseKey(key);
  }

  ScratchRegistry registry_;
  std::vector<HKEY> handles_;
};

// With no file present, a failed open, a missing-value query and an empty enumeration must all
// leave the file uncreated.
TEST_F(RegistryTest, MissingFileIsAnEmptyRegistryAndReadsCreateNothing) {
  Open("Software\\Quorvel", KEY_READ, ERROR_FILE_NOT_FOUND);
  LONG status;
  QueryBytes(HKEY_LOCAL_MACHINE, "x", &status);
  EXPECT_EQ(status, ERROR_FILE_NOT_FOUND);
  char name[16];
  DWORD size = sizeof name;
  EXPECT_EQ(RegEnumKeyExA(HKEY_CURRENT_USER, 0, name, &size, nullptr, nullptr, nullptr, nullptr),
            ERROR_NO_MORE_ITEMS);
  EXPECT_FALSE(std::filesystem::exists(registry_.path()));
  // The path reported by the library is the one the scratch registry put in the environment.
  EXPECT_STREQ(QvRegistryPath(), registry_.path().c_str());
}

TEST_F(RegistryTest, CreateMakesMissingKeysAboveAndReportsDisposition) {
  DWORD disposition = 0;
  // One call creates all three levels, so the disposition reports a new key.
  Create("Software\\Quorvel\\DataDictionary", &disposition);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
  // Lookups ignore case: a differently cased path finds the keys made above, and so does a shorter
  // prefix of that path.
  Create("SOFTWARE\\quorvel\\datadictionary", &disposition);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
  Create("software\\QUORVEL", &disposition);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));

  // Names keep the case they were created with.
  EXPECT_EQ(KeyNames(Open("SOFTWARE", KEY_READ)), std::vector<std::string>{"Quorvel"});
  // The file is written in the .reg text form, with key names spelled as they were first created.
  EXPECT_NE(registry_.Read().find("[HKEY_LOCAL_MACHINE\\Software\\Quorvel\\DataDictionary]"),
            std::string::npos);
}

TEST_F(RegistryTest, OpenedHandlesAllowOnlyTheAccessAskedFor) {
  HKEY all = Create("Software\\Access");
  SetDword(all, "v", 1);
  Create("Software\\Access\\Child");
  DWORD value = 2;
  const BYTE* data = reinterpret_cast<const BYTE*>(&value);
  char name[32];
  DWORD size;
  HKEY sub;
  DWORD disposition;

  // A KEY_READ handle can read, and can open existing children, but cannot change anything.
  HKEY read = Open("Software\\Access", KEY_READ);
  EXPECT_EQ(RegSetValueExA(read, "v", 0, REG_DWORD, data, 4), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteValueA(read, "v"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegCreateKeyExA(read, "New", 0, nullptr, 0, KEY_READ, nullptr, &sub, &disposition),
            ERROR_ACCESS_DENIED);
  // Opening an existing key needs no right to create.
  EXPECT_EQ(RegCreateKeyExA(read, "Child", 0, nullptr, 0, KEY_READ, nullptr, &sub, &disposition),
            ERROR_SUCCESS);
  // Closed here because `sub` was never added to `handles_`.
  EXPECT_EQ(RegCloseKey(sub), ERROR_SUCCESS);
  LONG status;
  QueryBytes(read, "v", &status);
  EXPECT_EQ(status, ERROR_SUCCESS);

  // A write-only handle is the converse: it may set values but may not query or enumerate them.
  HKEY write = Open("Software\\Access", KEY_SET_VALUE);
  QueryBytes(write, "v", &status);
  EXPECT_EQ(status, ERROR_ACCESS_DENIED);
  size = sizeof name;
  EXPECT_EQ(RegEnumValueA(write, 0, name, &size, nullptr, nullptr, nullptr, nullptr),
            ERROR_ACCESS_DENIED);
  size = sizeof name;
  EXPECT_EQ(RegEnumKeyExA(write, 0, name, &size, nullptr, nullptr, nullptr, nullptr),
            ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegSetValueExA(write, "v", 0, REG_DWORD, data, 4), ERROR_SUCCESS);

  // Generic rights map to the key rights.
  HKEY generic = Open("Software\\Access", 0x80000000u /* GENERIC_READ */);
  // GENERIC_READ, passed as a raw number, grants querying but not setting.
  QueryBytes(generic, "v", &status);
  EXPECT_EQ(status, ERROR_SUCCESS);
  EXPECT_EQ(RegSetValueExA(generic, "v", 0, REG_DWORD, data, 4), ERROR_ACCESS_DENIED);
}

TEST_F(RegistryTest, QueryReportsTypeAndSizeLikeWindows) {
  HKEY key = Create("Software\\Query");
  SetText(key, "text", "abc");
  DWORD type = 0;
  DWORD size = 0;
  // Filled with 'z' so the test can see whether a call wrote into the buffer.
  char buffer[16] = "zzzzzzzzzzzzzzz";

  // A null data pointer just asks for the size: "abc" plus its zero is 4.
  EXPECT_EQ(RegQueryValueExA(key, "text", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(size, 4u);

  // A size of 3 is one byte short. The call answers ERROR_MORE_DATA, reports the needed 4 and the
  // type, and leaves the buffer as it was.
  size = 3;
  type = 0;
  EXPECT_EQ(RegQueryValueExA(key, "text", nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &size),
            ERROR_MORE_DATA);
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(buffer[0], 'z');

  size = 4;
  EXPECT_EQ(
      RegQueryValueExA(key, "text", nullptr, nullptr, reinterpret_cast<LPBYTE>(buffer), &size),
      ERROR_SUCCESS);
  EXPECT_STREQ(buffer, "abc");
  // Value names also ignore case, and the type, data and size pointers may all be null.
  EXPECT_EQ(RegQueryValueExA(key, "TEXT", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);

  DWORD reserved = 0;
  // Each case checks one argument rule: a missing name, a non-null reserved pointer, and data
  // without a size pointer.
  struct Case {
    const char* name;
    LPDWORD reserved;
    LPBYTE data;
    LPDWORD size;
    LONG expected;
  } cases[] = {
      {"missing", nullptr, nullptr, &size, ERROR_FILE_NOT_FOUND},
      {"text", &reserved, nullptr, &size, ERROR_INVALID_PARAMETER},
      {"text", nullptr, reinterpret_cast<LPBYTE>(buffer), nullptr, ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RegQueryValueExA(key, c.name, c.reserved, nullptr, c.data, c.size), c.expected)
        << c.name;
  }
}

// A functions carry UTF-8 text and W functions carry wchar_t text. Both forms name the same stored
// value.
TEST_F(RegistryTest, TextIsUtf8ThroughAAndWideThroughW) {
  HKEY key = Create("Software\\Text");
  const std::string utf8 =
      "Gr\xC3\xBC\xC3\x9F"
      "e";  // "Grüße"
  const std::wstring wide = L"Gr\u00FC\u00DFe";
  SetText(key, "a", utf8);
  // The W size is in bytes: six wchar_t units including the zero, times sizeof(wchar_t).
  ASSERT_EQ(RegSetValueExW(key, L"w", 0, REG_SZ, reinterpret_cast<const BYTE*>(wide.c_str()),
                           static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t))),
            ERROR_SUCCESS);
  // Sizes lacking the terminating zero still store the text.
  ASSERT_EQ(RegSetValueExA(key, "short", 0, REG_SZ, reinterpret_cast<const BYTE*>(utf8.data()),
                           static_cast<DWORD>(utf8.size())),
            ERROR_SUCCESS);
  // REG_EXPAND_SZ is given without its terminator, to check that W writes are completed in the
  // same way as A writes.
  ASSERT_EQ(
      RegSetValueExW(key, L"wshort", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(wide.data()),
                     static_cast<DWORD>(wide.size() * sizeof(wchar_t))),
      ERROR_SUCCESS);

  // The expected W read: the wchar_t units plus a terminating zero, as raw bytes. With this, the
  // test does not depend on the platform's wchar_t width.
  const std::string wide_bytes(reinterpret_cast<const char*>(wide.c_str()),
                               (wide.size() + 1) * sizeof(wchar_t));
  // All four values read back alike, whichever function wrote them and whether or not a zero was
  // supplied.
  for (const char* name : {"a", "w", "short", "wshort"}) {
    LONG status;
    EXPECT_EQ(QueryBytes(key, name, &status), utf8 + '\0') << name;
    EXPECT_EQ(QueryBytes(key, name, &status, nullptr, true), wide_bytes) << name;
  }
  // Stored as Windows stores it: UTF-16LE, shown in the file as text or hex(2).
  EXPECT_NE(registry_.Read().find("\"short\"=\"" + utf8 + "\"\n"), std::string::npos);
  // The trailing "00,00" is the terminator that was added even though the W write left it out.
  EXPECT_NE(registry_.Read().find("\"wshort\"=hex(2):47,00,72,00,fc,00,df,00,65,00,00,00\n"),
            std::string::npos);
}

// Each case overwrites the same value "m". The set must append the zeros a REG_MULTI_SZ value ends
// with.
TEST_F(RegistryTest, MultiStringsGetTheirFinalZeros) {
  HKEY key = Create("Software\\Multi");
  struct Case {
    std::string given;
    std::string stored;
  } cases[] = {
      {Bytes("one\0two\0\0"), Bytes("one\0two\0\0")},
      {Bytes("one\0two\0"), Bytes("one\0two\0\0")},
      {Bytes("one\0two"), Bytes("one\0two\0\0")},
      {Bytes("\0"), Bytes("\0")},  // the empty list
      {"", Bytes("\0")},
  };
  // For example, "one\0two" is 7 bytes and is stored as 9, gaining the string's zero and the
  // list's closing zero. An empty input is stored as the single zero of an empty list.
  for (const Case& c : cases) {
    ASSERT_EQ(
        RegSetValueExA(key, "m", 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(c.given.data()),
                       static_cast<DWORD>(c.given.size())),
        ERROR_SUCCESS);
    DWORD type;
    LONG status;
    EXPECT_EQ(QueryBytes(key, "m", &status, &type), c.stored) << c.given;
    EXPECT_EQ(type, static_cast<DWORD>(REG_MULTI_SZ));
  }
}

TEST_F(RegistryTest, DefaultValueIsNullOrEmptyName) {
  HKEY key = Create("Software\\Default");
  // A null name addresses the key's default value; an empty name addresses the same value below.
  SetText(key, nullptr, "default");
  LONG status;
  EXPECT_EQ(QueryBytes(key, "", &status), Bytes("default\0"));
  // "default" is 7 characters plus a zero, so the W read returns 8 wchar_t units.
  EXPECT_EQ(QueryBytes(key, nullptr, &status, nullptr, true).size(), 8 * sizeof(wchar_t));
  // The default value appears as "@" in the file.
  EXPECT_NE(registry_.Read().find("@=\"default\""), std::string::npos);
  EXPECT_EQ(RegDeleteValueA(key, ""), ERROR_SUCCESS);
  QueryBytes(key, nullptr, &status);
  EXPECT_EQ(status, ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, ValuesEnumerateInTheOrderFirstWritten) {
  HKEY key = Create("Software\\Order");
  for (const char* name : {"zeta", "alpha", "Mid"}) SetDword(key, name, 1);
  SetDword(key, "ALPHA", 2);  // an update keeps the place and the first spelling
  EXPECT_EQ(ValueNames(key), (std::vector<std::string>{"zeta", "alpha", "Mid"}));
  // Deleting a value and writing it again moves it to the end of the order.
  ASSERT_EQ(RegDeleteValueA(key, "zeta"), ERROR_SUCCESS);
  SetDword(key, "zeta", 3);
  EXPECT_EQ(ValueNames(key), (std::vector<std::string>{"alpha", "Mid", "zeta"}));

  // Data and name buffers.
  char name[8];
  // Three characters cannot hold "alpha", so the call asks for more, and `name_size` comes back as
  // the required size.
  DWORD name_size = 3;
  DWORD type = 0;
  DWORD value = 0;
  DWORD size = sizeof value;
  EXPECT_EQ(RegEnumValueA(key, 0, name, &name_size, nullptr, &type, nullptr, nullptr),
            ERROR_MORE_DATA);
  EXPECT_EQ(name_size, 6u);  // "alpha" and its zero
  name_size = sizeof name;
  EXPECT_EQ(RegEnumValueA(key, 0, name, &name_size, nullptr, &type,
                          reinterpret_cast<LPBYTE>(&value), &size),
            ERROR_SUCCESS);
  EXPECT_STREQ(name, "alpha");
  // On success the size excludes the zero, unlike the required size reported by ERROR_MORE_DATA.
  EXPECT_EQ(name_size, 5u);
  EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
  // 2 is the value from the "ALPHA" update, stored under the first spelling.
  EXPECT_EQ(value, 2u);
  wchar_t wide_name[8];
  // For the W call, the size counts wchar_t units, not bytes.
  name_size = 8;
  EXPECT_EQ(RegEnumValueW(key, 1, wide_name, &name_size, nullptr, nullptr, nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(std::wstring(wide_name), L"Mid");
  name_size = sizeof name;
  // Index 3 is one past the three values.
  EXPECT_EQ(RegEnumValueA(key, 3, name, &name_size, nullptr, nullptr, nullptr, nullptr),
            ERROR_NO_MORE_ITEMS);
  EXPECT_EQ(RegEnumValueA(key, 0, nullptr, &name_size, nullptr, nullptr, nullptr, nullptr),
            ERROR_INVALID_PARAMETER);
}

// Sub-keys, unlike values, come out sorted by their upper-cased names. This is why "_x" ('_' sorts
// after 'Z') follows "c" here, where a lower-case comparison would put it first.
TEST_F(RegistryTest, SubKeysEnumerateInUpperCaseNameOrder) {
  for (const char* name : {"b", "_x", "A", "c", "\xC3\xA4"}) {  // "ä" sorts after ASCII
    Create((std::string("Software\\Sorted\\") + name).c_str());
  }
  HKEY key = Open("Software\\Sorted", KEY_READ);
  EXPECT_EQ(KeyNames(key), (std::vector<std::string>{"A", "b", "c", "_x", "\xC3\xA4"}));
  // Case folding also covers the non-ASCII letter, so the capital form opens the lower-case key.
  Open("Software\\Sorted\\\xC3\x84", KEY_READ);  // "Ä" finds "ä"

  char name[4];
  // A size of 1 leaves no room for "A" and its zero, so the call reports 2.
  DWORD size = 1;
  // The class buffer and the time bytes start non-empty so the next call is seen to clear them.
  char key_class[4] = "xx";
  DWORD class_size = sizeof key_class;
  unsigned char time[8] = {1, 1, 1, 1, 1, 1, 1, 1};
  EXPECT_EQ(RegEnumKeyExA(key, 0, name, &size, nullptr, nullptr, nullptr, nullptr),
            ERROR_MORE_DATA);
  EXPECT_EQ(size, 2u);
  // `size` now holds 2 from the failed call, which is exactly enough.
  EXPECT_EQ(RegEnumKeyExA(key, 0, name, &size, nullptr, key_class, &class_size, time),
            ERROR_SUCCESS);
  EXPECT_STREQ(key_class, "");
  EXPECT_EQ(class_size, 0u);
  // Only the first and last of the eight time bytes are checked, and both must be zero.
  EXPECT_EQ(time[0] | time[7], 0);
  wchar_t wide[4];
  size = 4;
  EXPECT_EQ(RegEnumKeyExW(key, 1, wide, &size, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(std::wstring(wide), L"b");
  size = sizeof name;
  // Index 5 is one past the five sub-keys.
  EXPECT_EQ(RegEnumKeyExA(key, 5, name, &size, nullptr, nullptr, nullptr, nullptr),
            ERROR_NO_MORE_ITEMS);
}

// The cases run in order, and each depends on those before it. "Doomed" is refused while it has a
// child. The child is then deleted through a differently cased name, after which the exact name is
// missing and "Doomed" can go.
TEST_F(RegistryTest, DeleteKeyRefusesKeysWithSubKeysAndRootKeys) {
  HKEY parent = Create("Software\\Doomed");
  Create("Software\\Doomed\\Child");
  struct Case {
    HKEY key;
    const char* sub_key;
    LONG expected;
  } cases[] = {
      {HKEY_LOCAL_MACHINE, "Software\\Doomed", ERROR_ACCESS_DENIED},
      {HKEY_LOCAL_MACHINE, "Software\\Missing", ERROR_FILE_NOT_FOUND},
      {HKEY_LOCAL_MACHINE, "", ERROR_ACCESS_DENIED},
      {HKEY_CLASSES_ROOT, "", ERROR_ACCESS_DENIED},
      {HKEY_LOCAL_MACHINE, nullptr, ERROR_INVALID_PARAMETER},
      {parent, "child", ERROR_SUCCESS},
      {parent, "Child", ERROR_FILE_NOT_FOUND},
      {HKEY_LOCAL_MACHINE, "Software\\Doomed", ERROR_SUCCESS},
  };
  // A null sub-key is printed as "null" so the failure message stays readable.
  for (const Case& c : cases) {
    EXPECT_EQ(RegDeleteKeyA(c.key, c.sub_key), c.expected) << (c.sub_key ? c.sub_key : "null");
  }
  // The failed open also checks that nullptr comes back.
  Open("Software\\Doomed", KEY_READ, ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, HandlesOfADeletedKeyReportKeyDeleted) {
  HKEY key = Create("Software\\Gone");
  SetDword(key, "v", 1);
  // A second, independent handle to the same key. Deleting through one handle must also affect the
  // other.
  HKEY other = Open("Software\\Gone", KEY_ALL_ACCESS);
  ASSERT_EQ(RegDeleteKeyA(key, ""), ERROR_SUCCESS);  // "" deletes the handle's own key
  // Recreating the name does not revive the old handles: they stay bound to the key that was
  // deleted.
  Create("Software\\Gone");                          // a new key of the same name

  DWORD value = 1;
  char name[8];
  DWORD size = sizeof name;
  HKEY sub;
  for (HKEY deleted : {key, other}) {
    LONG status;
    QueryBytes(deleted, "v", &status);
    EXPECT_EQ(status, ERROR_KEY_DELETED);
    EXPECT_EQ(RegSetValueExA(deleted, "v", 0, REG_DWORD, reinterpret_cast<BYTE*>(&value), 4),
              ERROR_KEY_DELETED);
    EXPECT_EQ(RegEnumValueA(deleted, 0, name, &size, nullptr, nullptr, nullptr, nullptr),
              ERROR_KEY_DELETED);
    // Even opening the handle's own key ("") fails once that key is gone.
    EXPECT_EQ(RegOpenKeyExA(deleted, "", 0, KEY_READ, &sub), ERROR_KEY_DELETED);
    EXPECT_EQ(RegCreateKeyExA(deleted, "x", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr),
              ERROR_KEY_DELETED);
  }
  // A handle to a deleted key can still be closed. TearDown closes it again and ignores the
  // result.
  EXPECT_EQ(RegCloseKey(other), ERROR_SUCCESS);
}

// Another writer replaces the file with one that lacks the key. The open handle's next call sees
// the new file and reports the key as deleted.
TEST_F(RegistryTest, KeyDeletedByAnotherWriterIsReportedDeleted) {
  HKEY key = Create("Software\\Elsewhere");
  SetDword(key, "v", 1);
  registry_.Write("Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\Software]\n");
  LONG status;
  QueryBytes(key, "v", &status);
  EXPECT_EQ(status, ERROR_KEY_DELETED);
}

TEST_F(RegistryTest, HandlesNotHandedOutAreInvalid) {
  HKEY key = Create("Software\\Handles");
  HKEY closed = Open("Software\\Handles", KEY_READ);
  ASSERT_EQ(RegCloseKey(closed), ERROR_SUCCESS);
  // Dropped from `handles_` because it has already been closed.
  handles_.pop_back();
  HKEY result;
  // A closed handle, a null handle, a value never handed out, and a predefined key these functions
  // do not accept.
  for (HKEY bad : {closed, static_cast<HKEY>(nullptr), reinterpret_cast<HKEY>(0xDEADBEEF),
                   reinterpret_cast<HKEY>(0x80000005u) /* HKEY_CURRENT_CONFIG */}) {
    EXPECT_EQ(RegOpenKeyExA(bad, "", 0, KEY_READ, &result), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegSetValueExA(bad, "v", 0, REG_BINARY, nullptr, 0), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegQueryValueExA(bad, "v", nullptr, nullptr, nullptr, nullptr), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegDeleteKeyA(bad, "x"), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegDeleteValueA(bad, "v"), ERROR_INVALID_HANDLE);
  }
  EXPECT_EQ(RegCloseKey(closed), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegCloseKey(nullptr), ERROR_INVALID_HANDLE);
  // Closing a predefined root succeeds, even when repeated.
  EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
  (void)key;
}

TEST_F(RegistryTest, MalformedNamesAreInvalidParameters) {
  HKEY key = Create("Software\\Names");
  // A single 256-character name is refused.
  const std::string long_name(256, 'k');
  HKEY result;
  // A leading backslash, an empty component between two backslashes, an overlong name and a line
  // break.
  for (const std::string& path : {std::string("\\Software"), std::string("Software\\\\Names"),
                                  long_name, std::string("line\nbreak")}) {
    EXPECT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &result, nullptr),
              ERROR_INVALID_PARAMETER)
        << path;
    // A failed create also sets the output handle to nullptr.
    EXPECT_EQ(result, nullptr);
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &result),
              ERROR_INVALID_PARAMETER);
  }
  EXPECT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, nullptr, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &result, nullptr),
            ERROR_INVALID_PARAMETER);
  // Create and open both need somewhere to put the handle.
  EXPECT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "x", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            nullptr, nullptr),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software", 0, KEY_READ, nullptr),
            ERROR_INVALID_PARAMETER);
  // Value names may not contain line breaks either.
  EXPECT_EQ(RegSetValueExA(key, "two\r\nlines", 0, REG_DWORD, nullptr, 0), ERROR_INVALID_PARAMETER);
  // A non-zero size with null data is refused.
  EXPECT_EQ(RegSetValueExA(key, "v", 0, REG_DWORD, nullptr, 4), ERROR_INVALID_PARAMETER);
  // A trailing backslash is allowed.
  Open("Software\\Names\\", KEY_READ);
}

// HKEY_CLASSES_ROOT paths resolve under HKEY_LOCAL_MACHINE\Software\Classes, both through the API
// and in the file.
TEST_F(RegistryTest, ClassesRootIsLocalMachineSoftwareClasses) {
  HKEY clsid;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "CLSID\\{1}", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &clsid, nullptr),
            ERROR_SUCCESS);
  // Recorded by hand because this key was not made through Create.
  handles_.push_back(clsid);
  SetText(clsid, nullptr, "Trivane");
  HKEY same = Open("Software\\Classes\\CLSID\\{1}", KEY_READ);
  LONG status;
  EXPECT_EQ(QueryBytes(same, nullptr, &status), Bytes("Trivane\0"));
  EXPECT_NE(registry_.Read().find("[HKEY_LOCAL_MACHINE\\Software\\Classes\\CLSID\\{1}]"),
            std::string::npos);
}

// Values can be set on HKEY_CLASSES_ROOT itself before any Classes key exists.
TEST_F(RegistryTest, ValuesOfTheClassesRootItselfNeedNoClassesKey) {
  // The predefined key exists even when the file has no Software\Classes.
  LONG status;
  QueryBytes(HKEY_CLASSES_ROOT, "v", &status);
  EXPECT_EQ(status, ERROR_FILE_NOT_FOUND);
  // Setting the value creates Software\Classes, which the open below then finds.
  SetText(HKEY_CLASSES_ROOT, "v", "x");
  HKEY classes = Open("Software\\Classes", KEY_READ);
  EXPECT_EQ(QueryBytes(classes, "v", &status), Bytes("x\0"));
}

// A key created under HKEY_CURRENT_USER is not visible under HKEY_LOCAL_MACHINE.
TEST_F(RegistryTest, HivesAreSeparate) {
  HKEY user;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Quorvel", 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &user, nullptr),
            ERROR_SUCCESS);
  handles_.push_back(user);
  Open("Software\\Quorvel", KEY_READ, ERROR_FILE_NOT_FOUND);
  HKEY again;
  // Case-insensitive lookup holds in this hive and through the W functions too.
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"software\\quorvel", 0, KEY_READ, &again),
            ERROR_SUCCESS);
  handles_.push_back(again);
}

TEST_F(RegistryTest, ErrorTextIsClearedByTheNextCall) {
  // The third line, "broken", is neither a key line, a value line nor a comment, so the file
  // cannot be parsed.
  registry_.Write("Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\\A]\nbroken\n");
  HKEY key;
  // A file that cannot be parsed makes the call fail with ERROR_BADDB.
  EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "A", 0, KEY_READ, &key), ERROR_BADDB);
  // The text names the file and the failing line number.
  EXPECT_EQ(std::string(QvRegistryLastErrorText()),
            registry_.path() + ":3: expected a key line \"[...]\", a value line or a comment");
  // Any later call, even closing a predefined root, resets the error text to empty.
  EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
  EXPECT_STREQ(QvRegistryLastErrorText(), "");
}

}  // namespace
