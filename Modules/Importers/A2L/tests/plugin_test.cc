// The plug-in as a host sees it: loaded by name, its resources and version
// read, Import looked up and called.
#include <gtest/gtest.h>

#include "a2l_test_support.h"
#include "qvwin32/loader.h"
#include "qvwin32/resources.h"

using namespace a2ltest;
using ::testing::ElementsAre;

namespace {

// Loads the built plug-in by name for each test and frees it afterwards.
class PlugIn : public DictionaryTest {
 protected:
  void SetUp() override {
    DictionaryTest::SetUp();
    module_ = LoadLibraryA("a2limport.dll");
    ASSERT_NE(module_, nullptr);
  }
  void TearDown() override {
    if (module_ != nullptr) FreeLibrary(module_);
    DictionaryTest::TearDown();
  }
  std::string String(UINT id) {
    char text[64] = {};
    // Reads a US English string resource into 64 chars, giving an empty string when nothing is
    // loaded.
    return QvLoadStringLang(module_, id, LANG_ENGLISH_US, text, sizeof text) > 0 ? text : "";
  }
  HMODULE module_ = nullptr;
};

TEST_F(PlugIn, ResourcesTellTheHostWhatItHandles) {
  EXPECT_EQ(String(57000), "a2l");
  // The string version 1.4 matches the leading 1, 4, 0, of the file version checked below.
  EXPECT_EQ(String(57010), "1.4");
  EXPECT_EQ(String(57100), "Import");
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeA("a2limport.dll", &handle);
  ASSERT_GT(size, 0u);
  std::vector<unsigned char> block(size);
  ASSERT_TRUE(GetFileVersionInfoA("a2limport.dll", handle, size, block.data()));
  void* text = nullptr;
  UINT length = 0;
  ASSERT_TRUE(
      VerQueryValueA(block.data(), "\\StringFileInfo\\000004E4\\FileVersion", &text, &length));
  // rfind at position 0 is a prefix test: the file version must start with 1, 4, 0, whatever its
  // last part.
  EXPECT_EQ(std::string(static_cast<const char*>(text)).rfind("1, 4, 0, ", 0), 0u);
}

TEST_F(PlugIn, ImportsThroughItsExport) {
  using ImportFn = int (*)(int, const QVPluginParameter*);
  // Looked up by its exported name, with the signature of a count and a parameter array.
  const auto import = reinterpret_cast<ImportFn>(GetProcAddress(module_, "Import"));
  ASSERT_NE(import, nullptr);
  Parameters p;
  p.File8(temp_.Write("host.a2l", TwoModuleA2L()));
  EXPECT_EQ(import(p.count(), p.data()), 1);
  EXPECT_THAT(ApplicationNames(), ElementsAre("host.a2l"));
  EXPECT_THAT(SubsystemNames(), ElementsAre("Engine", "Gearbox"));
  // A call with no parameters returns 0 and adds exactly one 8400.
  EXPECT_EQ(import(0, nullptr), 0);
  EXPECT_EQ(MessagesNumbered(8400).size(), 1u);
}

}  // namespace
