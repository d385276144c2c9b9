// Self-registration of varmgmtmessages: its own path as ErrStringDll40 under
// ...\ErrorModule\Fra (the language key of its string resource 1).
#include <gtest/gtest.h>

#include <string>

#include "catalogue_test_support.h"

namespace qvcat_test {
namespace {

using RegisterFn = HRESULT (*)();

constexpr wchar_t kValueName[] = L"ErrStringDll40";

// Each test gets a new registry from FreshRegistry in SetUp, and registry_ keeps that registry's
// file so a test can read its raw text back.
class VarMgmtRegistration : public ::testing::Test {
 protected:
  void SetUp() override {
    registry_ = FreshRegistry();
    ASSERT_NE(library_.handle(), nullptr);
    ASSERT_NE(register_, nullptr);
    ASSERT_NE(unregister_, nullptr);
  }
  std::filesystem::path registry_;
  // Declared before register_ and unregister_ because members are initialized in declaration
  // order, and their initializers look up exports in this already loaded library.
  LoadedLibrary library_{BuiltLibrary("varmgmtmessages")};
  RegisterFn register_ = library_.Export<RegisterFn>("DllRegisterServer");
  RegisterFn unregister_ = library_.Export<RegisterFn>("DllUnregisterServer");
};

TEST_F(VarMgmtRegistration, WritesTheLibrarysFullPath) {
  ASSERT_EQ(register_(), S_OK);
  const std::string path = BuiltLibrary("varmgmtmessages").string();
  // Key names compare without case: "Fra" is the key the French catalogues share.
  EXPECT_EQ(ReadRegistryText(L"Software\\Quorvel\\ErrorModule\\Fra", kValueName), QvWiden(path));
  EXPECT_EQ(ReadRegistryText(kFrenchKey, kValueName), QvWiden(path));
  // Besides the two lookups, the saved file itself must hold the value as a quoted "name"="path"
  // line in .reg syntax.
  EXPECT_NE(FileText(registry_).find("\"ErrStringDll40\"=\"" + path + "\""), std::string::npos)
      << FileText(registry_);
}

// Registering over an existing value still succeeds. Unregistering removes only the value and
// keeps the key, and a second unregister, with the value already gone, still returns S_OK.
TEST_F(VarMgmtRegistration, OverwritesAndUnregistersTwice) {
  ASSERT_EQ(register_(), S_OK);
  ASSERT_EQ(register_(), S_OK);
  EXPECT_EQ(ReadRegistryText(kFrenchKey, kValueName), library_.Path());
  EXPECT_EQ(unregister_(), S_OK);
  EXPECT_EQ(ReadRegistryText(kFrenchKey, kValueName), std::nullopt);
  EXPECT_TRUE(RegistryKeyExists(kFrenchKey));
  EXPECT_EQ(unregister_(), S_OK);
}

TEST_F(VarMgmtRegistration, UnregisterWithoutTheKeySucceedsAndCreatesNothing) {
  // Without any registry file, and with a registry that lacks the key.
  EXPECT_EQ(unregister_(), S_OK);
  // Unregistering must not create the registry file when there is none.
  EXPECT_FALSE(std::filesystem::exists(registry_));
  WriteFile(registry_, "Windows Registry Editor Version 5.00\r\n\r\n");
  const std::string before = FileText(registry_);
  EXPECT_EQ(unregister_(), S_OK);
  EXPECT_FALSE(RegistryKeyExists(kFrenchKey));
  // A registry that holds only the header line stays textually unchanged when there is nothing to
  // delete.
  EXPECT_EQ(FileText(registry_), before);
}

// A file that does not parse makes both calls return E_FAIL, and neither call alters its text.
TEST_F(VarMgmtRegistration, UnreadableRegistryFailsAndIsLeftAlone) {
  const std::string broken = "this is not a registry file\n";
  WriteFile(registry_, broken);
  EXPECT_EQ(register_(), E_FAIL);
  EXPECT_EQ(unregister_(), E_FAIL);
  EXPECT_EQ(FileText(registry_), broken);
}

// The path buffer holds MAX_PATH characters with the terminating zero.
TEST(VarMgmtRegistrationLength, RegistersTheLongestPathThatFitsAndRefusesACutOne) {
  TempDir base;
  // 259 characters plus the terminating zero fill the MAX_PATH buffer exactly. 260 characters
  // would come back cut, so registration must fail and create no key.
  for (const std::size_t length : {std::size_t{MAX_PATH - 1}, std::size_t{MAX_PATH}}) {
    (void)FreshRegistry();
    const auto copy = CopyLibraryToPathOfLength("varmgmtmessages", length, base.path());
    LoadedLibrary library(copy);
    ASSERT_NE(library.handle(), nullptr);
    const HRESULT result = library.Export<RegisterFn>("DllRegisterServer")();
    if (length < MAX_PATH) {
      EXPECT_EQ(result, S_OK);
      EXPECT_EQ(ReadRegistryText(kFrenchKey, kValueName), QvWiden(copy.string()));
    } else {
      EXPECT_EQ(result, E_FAIL);
      // The key is absent because this pass started from a fresh registry, not from the one the
      // 259-character pass wrote to.
      EXPECT_FALSE(RegistryKeyExists(kFrenchKey));
    }
  }
}

}  // namespace
}  // namespace qvcat_test
