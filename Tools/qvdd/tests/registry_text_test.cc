// The .reg text of registry values and keys, and library names for regsvr.
#include "registry_text.h"

#include <gtest/gtest.h>

#include "registry_commands.h"

namespace qvdd_cli {
namespace {

// Copies each char of text as one byte, so a trailing '\0' that a case appends becomes the
// terminator byte that string values carry.
std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Text without line breaks stays quoted with backslash and quote escaped. Other string data
// becomes hex with every byte widened to two ("two\nlines" plus terminator gives 10 bytes in, 20
// out). A 4-byte DWORD is read little-endian ({0a,0,0,80} gives 8000000a), and any other length is
// dumped raw as hex(4). QWORD and binary data are never widened.
TEST(RegistryText, ValueDataTakesTheFormsOfARegFile) {
  const struct {
    DWORD type;
    std::vector<std::uint8_t> data;
    const char* text;
  } cases[] = {
      {REG_SZ, Bytes(std::string("C:\\a \"b\"", 8) + '\0'), R"("C:\\a \"b\"")"},
      {REG_SZ, Bytes(std::string("two\nlines") + '\0'),
       "hex(1):74,00,77,00,6f,00,0a,00,6c,00,69,00,6e,00,65,00,73,00,00,00"},
      {REG_DWORD, {0x0a, 0, 0, 0x80}, "dword:8000000a"},
      {REG_DWORD, {1, 2}, "hex(4):01,02"},
      {REG_BINARY, {0xde, 0xad}, "hex:de,ad"},
      {REG_EXPAND_SZ, Bytes(std::string("%A%") + '\0'), "hex(2):25,00,41,00,25,00,00,00"},
      {REG_MULTI_SZ, Bytes(std::string("a\0\0", 3)), "hex(7):61,00,00,00,00,00"},
      {REG_QWORD, {1, 0, 0, 0, 0, 0, 0, 0}, "hex(b):01,00,00,00,00,00,00,00"},
  };
  // Streaming the expected text labels a failing case.
  for (const auto& c : cases) EXPECT_EQ(RegValueData(c.type, c.data), c.text) << c.text;
}

TEST(RegistryText, RootKeysByLongOrShortNameWithoutCase) {
  RegistryRoot root;
  std::string sub_key;
  // A short root, any case, comes back under its long name, and the trailing backslash is dropped
  // from the sub key.
  ASSERT_TRUE(ParseRegistryKey("hklm\\Software\\Quorvel\\", &root, &sub_key));
  EXPECT_EQ(root.key, HKEY_LOCAL_MACHINE);
  EXPECT_EQ(root.name, "HKEY_LOCAL_MACHINE");
  EXPECT_EQ(sub_key, "Software\\Quorvel");
  ASSERT_TRUE(ParseRegistryKey("HKEY_CURRENT_USER", &root, &sub_key));
  EXPECT_EQ(root.key, HKEY_CURRENT_USER);
  // A root alone yields an empty sub key.
  EXPECT_EQ(sub_key, "");
  // An unknown root name makes the parse fail.
  EXPECT_FALSE(ParseRegistryKey("HKEY_NOWHERE\\x", &root, &sub_key));
}

TEST(RegistryText, LibraryNamesMapToWhatLoadLibraryFinds) {
  EXPECT_EQ(LibraryLoadName("mdfmessages.dll"), "mdfmessages.dll");
  EXPECT_EQ(LibraryLoadName("mdfmessages"), "mdfmessages.dll");
  // The lib prefix and the .so suffix are stripped and the directory is kept.
  EXPECT_EQ(LibraryLoadName("build/bin/libmdfmessages.so"), "build/bin/mdfmessages.dll");
  // A dotted part between the name and .so stays in the name.
  EXPECT_EQ(LibraryLoadName("/x/libasap2prs.160.so"), "/x/asap2prs.160.dll");
}

}  // namespace
}  // namespace qvdd_cli
