// Self-registration of the two builds of the error-string program:
// mdfmessages and ccpmessages each announce their own path to the error module
// under ...\ErrorModule\fra with their own value name.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "catalogue_test_support.h"

namespace qvcat_test {
namespace {

using RegisterFn = HRESULT (*)();

struct Catalogue {
  const char* library;
  const wchar_t* value_name;
  DWORD path_capacity;  // characters, terminating zero included
};

void PrintTo(const Catalogue& catalogue, std::ostream* out) { *out << catalogue.library; }

const Catalogue kCatalogues[] = {
    {"mdfmessages", L"ErrStringDll41_5", 1000},
    {"ccpmessages", L"ErrStringDll6_20", 1000},
};

class ErrorStringRegistration : public ::testing::TestWithParam<Catalogue> {
 protected:
  void SetUp() override {
    registry_ = FreshRegistry();
    ASSERT_NE(library_.handle(), nullptr);
    register_ = library_.Export<RegisterFn>("DllRegisterServer");
    unregister_ = library_.Export<RegisterFn>("DllUnregisterServer");
    ASSERT_NE(register_, nullptr);
    ASSERT_NE(unregister_, nullptr);
  }

  std::optional<std::wstring> Registered() const {
    return ReadRegistryText(kFrenchKey, GetParam().value_name);
  }

  std::filesystem::path registry_;
  LoadedLibrary library_{BuiltLibrary(GetParam().library)};
  RegisterFn register_ = nullptr;
  RegisterFn unregister_ = nullptr;
};

TEST_P(ErrorStringRegistration, WritesTheLibrarysFullPathUnderTheFrenchKey) {
  ASSERT_EQ(register_(), S_OK);
  const std::wstring expected = QvWiden(BuiltLibrary(GetParam().library).string());
  EXPECT_EQ(Registered(), expected);
  EXPECT_EQ(library_.Path(), expected);
  // The value lands in the test's own registry file.
  const std::string text = FileText(registry_);
  EXPECT_NE(text.find("[HKEY_LOCAL_MACHINE\\Software\\Quorvel\\ErrorModule\\fra]"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\"" + QvNarrow(GetParam().value_name) + "\"=\"" +
                      BuiltLibrary(GetParam().library).string() + "\""),
            std::string::npos)
      << text;
}

TEST_P(ErrorStringRegistration, RegisteringTwiceOverwritesTheValue) {
  // A stale path from an older installation is replaced.
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kFrenchKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                            nullptr),
            ERROR_SUCCESS);
  const wchar_t stale[] = L"/old/place/messages.dll";
  ASSERT_EQ(RegSetValueExW(key, GetParam().value_name, 0, REG_SZ,
                           reinterpret_cast<const BYTE*>(stale), sizeof(stale)),
            ERROR_SUCCESS);
  (void)RegCloseKey(key);

  ASSERT_EQ(register_(), S_OK);
  ASSERT_EQ(register_(), S_OK);
  EXPECT_EQ(Registered(), library_.Path());
}

TEST_P(ErrorStringRegistration, UnregisterDeletesOnlyTheValueAndSucceedsTwice) {
  ASSERT_EQ(register_(), S_OK);
  EXPECT_EQ(unregister_(), S_OK);
  EXPECT_EQ(Registered(), std::nullopt);
  EXPECT_TRUE(RegistryKeyExists(kFrenchKey));  // the key itself stays
  EXPECT_EQ(unregister_(), S_OK);
}

TEST_P(ErrorStringRegistration, UnregisterWithoutTheKeySucceedsAndCreatesNothing) {
  // Without any registry file, and with a registry that lacks the key.
  EXPECT_EQ(unregister_(), S_OK);
  EXPECT_FALSE(std::filesystem::exists(registry_));
  WriteFile(registry_, "Windows Registry Editor Version 5.00\r\n\r\n");
  const std::string before = FileText(registry_);
  EXPECT_EQ(unregister_(), S_OK);
  EXPECT_FALSE(RegistryKeyExists(kFrenchKey));
  EXPECT_EQ(FileText(registry_), before);
}

TEST_P(ErrorStringRegistration, UnreadableRegistryFailsAndIsLeftAlone) {
  // Neither open nor create can succeed on a broken registry file; the value
  // may still be in it, so unregistering cannot claim success either.
  const std::string broken = "this is not a registry file\n";
  WriteFile(registry_, broken);
  EXPECT_EQ(register_(), E_FAIL);
  EXPECT_EQ(unregister_(), E_FAIL);
  EXPECT_EQ(FileText(registry_), broken);
}

INSTANTIATE_TEST_SUITE_P(Catalogues, ErrorStringRegistration, ::testing::ValuesIn(kCatalogues),
                         [](const auto& info) { return std::string(info.param.library); });

// The path buffer holds path_capacity characters with the terminating zero. A
// longer path comes back cut; registering it would announce a file that does
// not exist, so registration refuses it.
class ErrorStringPathLength : public ::testing::TestWithParam<Catalogue> {
 protected:
  void SetUp() override { (void)FreshRegistry(); }
  TempDir base_;
};

TEST_P(ErrorStringPathLength, RegistersTheLongestPathThatFits) {
  const auto copy =
      CopyLibraryToPathOfLength(GetParam().library, GetParam().path_capacity - 1, base_.path());
  LoadedLibrary library(copy);
  ASSERT_NE(library.handle(), nullptr);
  ASSERT_EQ(library.Export<RegisterFn>("DllRegisterServer")(), S_OK);
  EXPECT_EQ(ReadRegistryText(kFrenchKey, GetParam().value_name), QvWiden(copy.string()));
}

TEST_P(ErrorStringPathLength, RefusesAPathThatWouldBeCut) {
  const auto copy =
      CopyLibraryToPathOfLength(GetParam().library, GetParam().path_capacity, base_.path());
  LoadedLibrary library(copy);
  ASSERT_NE(library.handle(), nullptr);
  EXPECT_EQ(library.Export<RegisterFn>("DllRegisterServer")(), E_FAIL);
  EXPECT_FALSE(RegistryKeyExists(kFrenchKey));
}

INSTANTIATE_TEST_SUITE_P(Catalogues, ErrorStringPathLength, ::testing::ValuesIn(kCatalogues),
                         [](const auto& info) { return std::string(info.param.library); });

TEST(ErrorStringRegistrationTogether, BothLibrariesShareTheKeyWithTheirOwnValues) {
  (void)FreshRegistry();
  LoadedLibrary mdf(BuiltLibrary("mdfmessages"));
  LoadedLibrary ccp(BuiltLibrary("ccpmessages"));
  ASSERT_EQ(mdf.Export<RegisterFn>("DllRegisterServer")(), S_OK);
  ASSERT_EQ(ccp.Export<RegisterFn>("DllRegisterServer")(), S_OK);
  ASSERT_EQ(ccp.Export<RegisterFn>("DllUnregisterServer")(), S_OK);
  EXPECT_EQ(ReadRegistryText(kFrenchKey, L"ErrStringDll41_5"), mdf.Path());
  EXPECT_EQ(ReadRegistryText(kFrenchKey, L"ErrStringDll6_20"), std::nullopt);
}

}  // namespace
}  // namespace qvcat_test
