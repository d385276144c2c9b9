// How file bytes become UTF-8 in the records: UTF-8 with and without BOM,
// UTF-16 with BOM, cp1252 (lossless), and cutting at character boundaries.
#include <gtest/gtest.h>

#include <cstring>

#include "recorder.h"

namespace asap2_test {
namespace {

std::string File(const std::string& long_id) {
  return "ASAP2_VERSION 1 71\n/begin PROJECT P \"\" /begin MODULE M \"\"\n/begin MEASUREMENT m \"" +
         long_id + "\" UBYTE CM 0 0 0 1 /end MEASUREMENT\n/end MODULE /end PROJECT\n";
}

std::string LongIdOfDump() {
  const std::string& d = Rec().dump;
  size_t a = d.find("MEASUREMENT m \"") + 15;
  size_t b = d.find("\" dt=", a);
  return d.substr(a, b - a);
}

std::string Utf16(const std::string& ascii_with_ae, bool big_endian) {
  std::string out = big_endian ? "\xFE\xFF" : "\xFF\xFE";
  for (size_t i = 0; i < ascii_with_ae.size(); ++i) {
    unsigned cp = static_cast<unsigned char>(ascii_with_ae[i]);
    if (cp == 0xC3) cp = 0xE4, ++i;  // "ä" written as UTF-8 in the source text
    char hi = static_cast<char>(cp >> 8), lo = static_cast<char>(cp & 0xFF);
    out += big_endian ? std::string{hi, lo} : std::string{lo, hi};
  }
  return out;
}

struct Case {
  const char* name;
  std::string bytes;
  const char* long_id_utf8;
  bool cp1252_warning;
};

TEST(TextDecoding, EncodingsReachTheRecordsAsUtf8) {
  const Case cases[] = {
      {"utf8", File("K\xC3\xA4lte"), "K\xC3\xA4lte", false},
      {"utf8_bom", "\xEF\xBB\xBF" + File("K\xC3\xA4lte"), "K\xC3\xA4lte", false},
      {"utf16le", Utf16(File("K\xC3\xA4lte"), false), "K\xC3\xA4lte", false},
      {"utf16be", Utf16(File("K\xC3\xA4lte"), true), "K\xC3\xA4lte", false},
      // cp1252: en dash, a-umlaut, euro, and the undefined byte 0x81 kept as U+0081.
      {"cp1252", File("\x96 \xE4 \x80 \x81"), "\xE2\x80\x93 \xC3\xA4 \xE2\x82\xAC \xC2\x81", true},
      // GBK bytes are not UTF-8: each byte becomes one character, nothing is lost.
      {"gbk", File("\xB5\xE7\xB3\xD8"), "\xC2\xB5\xC3\xA7\xC2\xB3\xC3\x98", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rec().Install();
    std::string path = WriteTemp(std::string(c.name) + ".a2l", c.bytes);
    ASSERT_EQ(asap2_parse(path.c_str(), 1, nullptr), 0);
    EXPECT_EQ(LongIdOfDump(), c.long_id_utf8);
    EXPECT_EQ(Rec().HasWarning(110), c.cp1252_warning);
  }
}

// What asap2_source_text gave for the parsed file at its MODULE end.
std::string g_source_path;
int g_source_found = -1;
std::string g_source_text;

int SourceTextAtModuleEnd(const Asap2Module* record) {
  if (record != nullptr) return 0;
  const char* text = nullptr;
  size_t size = 0;
  g_source_found = asap2_source_text(g_source_path.c_str(), &text, &size);
  g_source_text = g_source_found == 1 ? std::string(text, size) : "";
  return 0;
}

// The text of an open file is given as the records read it (UTF-8); a file
// kept as code page 1252 and any file outside a parse are not.
TEST(TextDecoding, SourceTextIsTheDecodedFileWhileItIsOpen) {
  const std::string utf8 = File("K\xC3\xA4lte");
  const struct {
    const char* name;
    std::string bytes;
    int found;
    std::string text;
  } cases[] = {
      {"utf8", utf8, 1, utf8},
      {"utf8_bom", "\xEF\xBB\xBF" + utf8, 1, utf8},
      {"utf16le", Utf16(utf8, false), 1, utf8},
      {"cp1252", File("\xE4"), 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rec().Install();
    set_cb_module(&SourceTextAtModuleEnd);
    g_source_path = WriteTemp(std::string("source_") + c.name + ".a2l", c.bytes);
    g_source_found = -1;
    ASSERT_EQ(asap2_parse(g_source_path.c_str(), 1, nullptr), 0);
    EXPECT_EQ(g_source_found, c.found);
    EXPECT_EQ(g_source_text, c.text);
    const char* text = nullptr;
    size_t size = 0;
    EXPECT_EQ(asap2_source_text(g_source_path.c_str(), &text, &size), 0);
  }
  Rec().Install();
}

TEST(TextDecoding, DiagnosticsOfCp1252FilesAreUtf8Too) {
  Rec().Install();
  std::string path = WriteTemp("diag1252.a2l",
                               "/begin PROJECT P \"\" /begin MODULE M \"\"\n"
                               "/begin MEASUREMENT m\xE4 \"\" UBYTE CM 0 0 0 1 /end MEASUREMENT\n"
                               "/end MODULE /end PROJECT");
  ASSERT_EQ(asap2_parse(path.c_str(), 1, nullptr), 0);
  bool found = false;
  for (const auto& w : Rec().warnings)
    if (w.code == 121) found = w.text.find("m\xC3\xA4") != std::string::npos;
  EXPECT_TRUE(found);
}

TEST(TextDecoding, CutsAtACharacterBoundary) {
  std::string ae;
  for (int i = 0; i < 200; ++i) ae += "\xC3\xA4";
  ASSERT_EQ(ParseText(File(ae)), 0);
  std::string got = LongIdOfDump();
  EXPECT_EQ(got.size(), 254u);  // 127 whole characters; the 128th would not fit
  EXPECT_EQ(got, ae.substr(0, 254));
  EXPECT_TRUE(Rec().HasWarning(109));
}

TEST(TextDecoding, CrlfAndUnterminatedComment) {
  ASSERT_EQ(
      ParseText(
          "ASAP2_VERSION 1 71\r\n/begin PROJECT P \"\"\r\n/begin MODULE M \"\"\r\n/end MODULE\r\n"
          "/end PROJECT\r\n/* never closed"),
      0);
  EXPECT_TRUE(Rec().HasWarning(113));
}

}  // namespace
}  // namespace asap2_test
