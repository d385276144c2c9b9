/*
 * Checks how the version resources of libraries are read. GetFileVersionInfoSizeA and
 * GetFileVersionInfoA copy a library's version block into a caller's buffer, and VerQueryValueA
 * looks up the fixed block, the translation table and named strings in it. VersionBlock and Text
 * wrap these calls for the tests. The tests cover the fixed fields, string lookup by translation
 * and name, libraries without a version and missing files, too-small buffers, whether a library is
 * left loaded, and the search beside the calling library.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "qvwin32/loader.h"
#include "qvwin32/resources.h"
#include "test_libraries.h"

using qvwin32_test::BinPath;
using qvwin32_test::IsLoaded;
using qvwin32_test::LoadedLibrary;

namespace {

// The handle starts at 1 so the check proves that the size call sets it to 0; the result is empty
// when there is no version information, else it is exactly the reported size.
std::vector<std::uint8_t> VersionBlock(const char* file) {
  DWORD handle = 1;
  const DWORD size = GetFileVersionInfoSizeA(file, &handle);
  EXPECT_EQ(handle, 0u);
  if (size == 0) return {};
  std::vector<std::uint8_t> block(size);
  EXPECT_TRUE(GetFileVersionInfoA(file, handle, size, block.data()));
  return block;
}

// Returns "<absent>" when the lookup fails; for a string the reported length must count its
// terminating zero, which the check compares with strlen + 1.
std::string Text(const std::vector<std::uint8_t>& block, const char* sub_block) {
  void* value = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(block.data(), sub_block, &value, &length)) return "<absent>";
  const char* text = static_cast<const char*>(value);
  EXPECT_EQ(length, std::strlen(text) + 1) << sub_block;
  return text;
}

// What the A2L importer does to name its own version: the fixed block must
// have 52 bytes, then the neutral/1252 FileVersion text is read.
TEST(VersionInfoTest, GivesTheImportersFileVersionText) {
  const std::vector<std::uint8_t> block = VersionBlock("qvtestres.dll");
  ASSERT_FALSE(block.empty()) << GetLastError();
  void* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueA(block.data(), "\\", &fixed, &length));
  // 52 bytes is sizeof(VS_FIXEDFILEINFO), thirteen DWORDs.
  ASSERT_EQ(length, 52u);
  char sub_block[64];
  // Each half of the translation is four hex digits, so this gives
  // "\StringFileInfo\000004E4\FileVersion", where 0x04E4 is code page 1252.
  std::snprintf(sub_block, sizeof sub_block, "\\StringFileInfo\\%04X%04X\\FileVersion", 0x0000,
                0x04E4);
  EXPECT_EQ(Text(block, sub_block), "1, 4, 0, 46");
}

TEST(VersionInfoTest, FixedBlockCarriesTheFourPartVersions) {
  const std::vector<std::uint8_t> block = VersionBlock("qvtestres.dll");
  ASSERT_FALSE(block.empty());
  void* value = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueA(block.data(), "\\", &value, &length));
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
  // 0xFEEF04BD is the signature every VS_FIXEDFILEINFO carries.
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  // The high and low words give 1.4 and then 0.46 (0x2E), which matches the "1, 4, 0, 46" text;
  // the product version is 1.4.2.7.
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00010004u);
  EXPECT_EQ(fixed->dwFileVersionLS, 0x0000002Eu);
  EXPECT_EQ(fixed->dwProductVersionMS, 0x00010004u);
  EXPECT_EQ(fixed->dwProductVersionLS, 0x00020007u);
  // 0x40004 is VOS_NT_WINDOWS32, and file type 2 is VFT_DLL.
  EXPECT_EQ(fixed->dwFileOS, 0x40004u);
  EXPECT_EQ(fixed->dwFileType, 2u);

  ASSERT_TRUE(VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &value, &length));
  // 8 bytes hold two pairs of a language WORD and a code-page WORD, in the order the block lists
  // them.
  ASSERT_EQ(length, 8u);
  const auto* pairs = static_cast<const WORD*>(value);
  EXPECT_EQ(pairs[0], 0x0000);
  EXPECT_EQ(pairs[1], 0x04E4);
  EXPECT_EQ(pairs[2], 0x0409);
  EXPECT_EQ(pairs[3], 0x04B0);
}

TEST(VersionInfoTest, LooksUpStringsByTranslationAndName) {
  const std::vector<std::uint8_t> block = VersionBlock("qvtestres.dll");
  ASSERT_FALSE(block.empty());
  // The lookups ignore case in both the hex digits and the names, need an exact translation, and
  // fail for a string table without a name, a short or non-hex translation, an unknown path, or an
  // empty sub-block.
  const struct {
    const char* sub_block;
    const char* text;
  } cases[] = {
      {"\\StringFileInfo\\000004e4\\FileVersion", "1, 4, 0, 46"},  // hex in either case
      {"\\StringFileInfo\\040904B0\\FileVersion", "1, 4, 0, 46 (US)"},
      {"\\stringfileinfo\\000004E4\\productname", "Quorvel test library"},
      {"\\StringFileInfo\\040904E4\\FileVersion", "<absent>"},  // no such translation
      {"\\StringFileInfo\\000004E4\\CompanyName", "<absent>"},
      {"\\StringFileInfo\\04E4\\FileVersion", "<absent>"},
      {"\\StringFileInfo\\0000G4E4\\FileVersion", "<absent>"},
      {"\\StringFileInfo\\000004E4", "<absent>"},
      {"\\Nothing", "<absent>"},
      {"", "<absent>"},
  };
  for (const auto& c : cases) EXPECT_EQ(Text(block, c.sub_block), c.text) << c.sub_block;
}

TEST(VersionInfoTest, ReportsLibrariesWithoutVersionOrNowhere) {
  const struct {
    const char* file;
    DWORD error;
  } cases[] = {
      {"qvtestplain.dll", ERROR_RESOURCE_TYPE_NOT_FOUND},  // its dependency has one: not its own
      {"qvtestdep.dll", ERROR_RESOURCE_TYPE_NOT_FOUND},    // strings but no version
      {"qvnosuchlibrary.dll", ERROR_FILE_NOT_FOUND},
      {"/nonexistent/folder/x.dll", ERROR_FILE_NOT_FOUND},
  };
  for (const auto& c : cases) {
    // The error is cleared first so that the check sees what this call set; the size call and the
    // data call must report the same error.
    SetLastError(0);
    DWORD handle = 0;
    EXPECT_EQ(GetFileVersionInfoSizeA(c.file, &handle), 0u) << c.file;
    EXPECT_EQ(GetLastError(), c.error) << c.file;
    std::uint8_t block[256] = {};
    EXPECT_FALSE(GetFileVersionInfoA(c.file, 0, sizeof block, block)) << c.file;
    EXPECT_EQ(GetLastError(), c.error) << c.file;
  }
}

TEST(VersionInfoTest, DoesNotKeepTheLibraryLoaded) {
  ASSERT_FALSE(IsLoaded("qvtestres.dll"));
  // A size above 60 shows that a whole block was read, and the library is not left loaded
  // afterwards.
  EXPECT_GT(VersionBlock("qvtestres.dll").size(), 60u);
  EXPECT_FALSE(IsLoaded("qvtestres.dll"));
  // By path as well, and an already loaded library stays loaded.
  LoadedLibrary library("qvtestres.dll");
  // Reading by full path while LoadedLibrary holds the library must not unload it.
  EXPECT_GT(VersionBlock(BinPath("qvtestres.dll").c_str()).size(), 60u);
  EXPECT_TRUE(IsLoaded("qvtestres.dll"));
}

TEST(VersionInfoTest, RefusesTooSmallBuffersAndForeignBlocks) {
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeA("qvtestres.dll", &handle);
  ASSERT_GT(size, 0u);
  std::vector<std::uint8_t> block(size, 0xAB);
  // One byte short fails with ERROR_INSUFFICIENT_BUFFER, and the 0xAB fill shows that nothing was
  // written.
  EXPECT_FALSE(GetFileVersionInfoA("qvtestres.dll", 0, size - 1, block.data()));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INSUFFICIENT_BUFFER});
  EXPECT_EQ(block[0], 0xAB);  // left as it was
  EXPECT_FALSE(GetFileVersionInfoA("qvtestres.dll", 0, size, nullptr));

  const std::vector<std::uint8_t> foreign(size, 0);
  void* value = nullptr;
  UINT length = 0;
  // A zeroed buffer of the right size is not taken for a version block, and neither is a null
  // pointer.
  EXPECT_FALSE(VerQueryValueA(foreign.data(), "\\", &value, &length));
  EXPECT_FALSE(VerQueryValueA(nullptr, "\\", &value, &length));
}

// The lookup by name starts beside the library that asks, as LoadLibraryA does.
TEST(VersionInfoTest, LooksBesideTheCallingLibrary) {
  LoadedLibrary caller(BinPath("qvtest_beside/qvtestcaller.dll"));
  ASSERT_NE(caller.get(), nullptr);
  auto size_from_caller =
      reinterpret_cast<DWORD (*)()>(GetProcAddress(caller.get(), "QvTestDepVersionSize"));
  ASSERT_NE(size_from_caller, nullptr);
  // Only the copy beside the caller has version information.
  EXPECT_GT(size_from_caller(), 0u);
  // A null handle pointer is accepted here.
  EXPECT_EQ(GetFileVersionInfoSizeA("qvtestdep.dll", nullptr), 0u);
}

}  // namespace
