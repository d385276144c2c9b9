// What the block parser finds in small A2L texts: which blocks count, their
// texts, comments and strings that look like blocks, includes, encodings,
// the MODULE chosen by line, and the errors.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "a2lblock/qva2lblockparser.h"

namespace {
namespace fs = std::filesystem;

// Each test gets its own temporary folder, named by process id and test name, and TearDown removes
// it with everything written there.
class BlockParserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("qva2lblock_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Creates missing subfolders and writes in binary, so line breaks and encoded bytes reach the
  // file unchanged. It returns the full path, which Parse takes as the main file.
  std::string Write(const std::string& name, const std::string& text) {
    const fs::path path = dir_ / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }

  // A compact dump of everything the getters yield.
  static std::string Dump(const QvA2LBlockParser& parser) {
    // The order is fixed (HEADER, A2ML, MOD_PAR, MOD_COMMON, then IF_DATA sorted by name), so
    // expected strings follow it and not the file order.
    std::string out;
    std::string text;
    if (parser.GetHEADER(text)) out += "HEADER[" + text + "]";
    if (parser.GetA2ML(text)) out += "A2ML[" + text + "]";
    if (parser.GetMOD_PAR(text)) out += "MOD_PAR[" + text + "]";
    if (parser.GetMOD_COMMON(text)) out += "MOD_COMMON[" + text + "]";
    std::map<std::string, std::string> if_data;
    // The result is ignored, since an empty map adds nothing.
    parser.GetIF_DATA(if_data);
    for (const auto& [name, block] : if_data) out += "IF_DATA " + name + "[" + block + "]";
    return out;
  }

  fs::path dir_;
};

struct Case {
  const char* what;
  const char* text;
  const char* expected;
};

TEST_F(BlockParserTest, FindsTheBlocksOfTheFile) {
  const Case cases[] = {
      {"all five at their places",
       "ASAP2_VERSION 1 61\n/begin PROJECT P \"\"\n/begin HEADER \"h\" VERSION \"1\" /end HEADER\n"
       "/begin MODULE M \"\"\n/begin A2ML struct X { int; }; /end A2ML\n"
       "/begin MOD_PAR \"mp\" /end MOD_PAR\n/begin MOD_COMMON \"mc\" BYTE_ORDER MSB_LAST "
       "/end MOD_COMMON\n/begin IF_DATA XCP /begin DAQ 1 /end DAQ /end IF_DATA\n"
       "/end MODULE\n/end PROJECT\n",
       "HEADER[\"h\" VERSION \"1\"]A2ML[struct X { int; };]MOD_PAR[\"mp\"]"
       "MOD_COMMON[\"mc\" BYTE_ORDER MSB_LAST]"
       "IF_DATA XCP[/begin IF_DATA XCP /begin DAQ 1 /end DAQ /end IF_DATA]"},
      {"IF_DATA inside a MEASUREMENT is not module-level",
       "/begin PROJECT P \"\" /begin MODULE M \"\"\n/begin MEASUREMENT m \"\" UBYTE NO 0 0 0 1\n"
       "/begin IF_DATA CCP x /end IF_DATA /end MEASUREMENT /end MODULE /end PROJECT",
       ""},
      {"blocks in comments and strings do not count",
       "/begin PROJECT P \"/begin MOD_PAR\" /begin MODULE M \"/end MODULE\"\n"
       "// /begin MOD_COMMON \"\" /end MOD_COMMON\n/* /begin A2ML /end A2ML */\n"
       "/begin MOD_PAR \"a /end MOD_PAR \\\" b\" /end MOD_PAR /end MODULE /end PROJECT",
       "MOD_PAR[\"a /end MOD_PAR \\\" b\"]"},
      {"the first block and the first IF_DATA of a name win",
       "/begin PROJECT P \"\" /begin MODULE M \"\" /begin MOD_PAR \"1\" /end MOD_PAR\n"
       "/begin MOD_PAR \"2\" /end MOD_PAR /begin IF_DATA X a /end IF_DATA\n"
       "/begin IF_DATA X b /end IF_DATA /begin IF_DATA Y /end IF_DATA /end MODULE /end PROJECT",
       "MOD_PAR[\"1\"]IF_DATA X[/begin IF_DATA X a /end IF_DATA]"
       "IF_DATA Y[/begin IF_DATA Y /end IF_DATA]"},
      {"empty bodies are found with empty text",
       "/begin PROJECT P \"\" /begin MODULE M \"\" /begin MOD_PAR /end MOD_PAR\n"
       "/begin A2ML\n  \n/end A2ML /end MODULE /end PROJECT",
       "A2ML[]MOD_PAR[]"},
      {"a fragment without PROJECT holds module-level blocks",
       "/begin IF_DATA ASAP1B_CCP\r\n  SOURCE \"s\" /end IF_DATA\r\n",
       "IF_DATA ASAP1B_CCP[/begin IF_DATA ASAP1B_CCP\r\n  SOURCE \"s\" /end IF_DATA]"},
      {"keywords of /begin, /end and /include ignore case; block names do not",
       "/BEGIN PROJECT P \"\" /Begin MODULE M \"\" /begin mod_par \"\" /END mod_par "
       "/begin IF_DATA Q /END IF_DATA /end MODULE /end PROJECT",
       "IF_DATA Q[/begin IF_DATA Q /END IF_DATA]"},
      {"a comment between /begin and IF_DATA", "/begin /* c */ IF_DATA Z 1 /end IF_DATA",
       "IF_DATA Z[/begin IF_DATA  Z 1 /end IF_DATA]"},
  };
  for (const Case& c : cases) {
    QvA2LBlockParser parser;
    ASSERT_EQ(parser.Parse(Write("case.a2l", c.text), 0), QVA2LBlockParserOk)
        << c.what << ": " << parser.GetErrorText();
    EXPECT_EQ(Dump(parser), c.expected) << c.what;
  }
}

// Each broken text must fail with its own code, leave an error text and yield nothing. A string
// after /begin is no keyword. A final "/end" has no keyword after it. case.a2l includes itself
// because the name resolves in its own folder to its own path.
TEST_F(BlockParserTest, ReportsBrokenStructure) {
  const struct {
    const char* text;
    QVTEnumQVA2LBlockParserError error;
  } cases[] = {
      {"/begin PROJECT P \"\" /begin MODULE M \"\" /end MODULE", QVA2LBlockParserBlockNotClosed},
      {"/begin MODULE M \"\" /begin IF_DATA X /begin A /end A", QVA2LBlockParserBlockNotClosed},
      {"/begin MODULE M \"\" /begin A2ML struct", QVA2LBlockParserBlockNotClosed},
      {"/begin MODULE M \"\" /* never closed /end MODULE", QVA2LBlockParserBlockNotClosed},
      {"/begin \"PROJECT\" /end PROJECT", QVA2LBlockParserSyntax},
      {"/begin MODULE M \"\" /end", QVA2LBlockParserSyntax},
      {"/include \"missing.a2l\"", QVA2LBlockParserIncludeMissing},
      {"/include \"case.a2l\"", QVA2LBlockParserIncludeLoop},
  };
  for (const auto& c : cases) {
    QvA2LBlockParser parser;
    EXPECT_EQ(parser.Parse(Write("case.a2l", c.text), 0), c.error) << c.text;
    EXPECT_NE(parser.GetErrorText(), "") << c.text;
    EXPECT_EQ(Dump(parser), "") << c.text;
  }
  QvA2LBlockParser parser;
  // A missing main file reports FileNotReadable rather than IncludeMissing, since no /include
  // token names it.
  EXPECT_EQ(parser.Parse((dir_ / "absent.a2l").string(), 0), QVA2LBlockParserFileNotReadable);
}

TEST_F(BlockParserTest, DeepNestingIsAnErrorNotACrash) {
  std::string text;
  // B is neither A2ML nor IF_DATA, so each "/begin B" opens a frame until the 65th meets the limit
  // of 64.
  for (int i = 0; i < 10000; ++i) text += "/begin B ";
  QvA2LBlockParser parser;
  EXPECT_EQ(parser.Parse(Write("deep.a2l", text), 0), QVA2LBlockParserTooDeep);
  std::string chain = "/include \"f0.a2l\"";
  // chain.a2l and f0 to f20 would make 22 nested files. Opening f15, the seventeenth, finds 16
  // already open and fails.
  for (int i = 0; i < 20; ++i)
    Write("f" + std::to_string(i) + ".a2l", "/include \"f" + std::to_string(i + 1) + ".a2l\"");
  Write("f20.a2l", "");
  EXPECT_EQ(parser.Parse(Write("chain.a2l", chain), 0), QVA2LBlockParserTooDeep);
}

TEST_F(BlockParserTest, FollowsIncludesLikeTheAsap2Parser) {
  Write("sub/ifdata.aml", "/begin A2ML block \"IF_DATA\" int; /end A2ML");
  // The include names it with a backslash and other case. It is tried against the folder of
  // main.a2l and matches Blocks.A2L ignoring case. Inside it, ifdata.aml is found in sub/, the
  // folder of the including file.
  Write("sub/Blocks.A2L", "/begin MOD_PAR \"from include\" /end MOD_PAR\n/include ifdata.aml");
  // The /include inside IF_DATA is not followed, so never.a2l need not exist. The quoted "IF_DATA"
  // in the A2ML body is a string and opens no block.
  const std::string main =
      Write("main.a2l",
            "/begin PROJECT P \"\" /begin MODULE M \"\" /include sub\\blocks.a2l "
            "/begin IF_DATA X /include \"never.a2l\" /end IF_DATA /end MODULE /end PROJECT");
  QvA2LBlockParser parser;
  ASSERT_EQ(parser.Parse(main, 0), QVA2LBlockParserOk) << parser.GetErrorText();
  // A2ML precedes MOD_PAR only through the order Dump writes; the included file holds MOD_PAR
  // first.
  EXPECT_EQ(Dump(parser),
            "A2ML[block \"IF_DATA\" int;]MOD_PAR[\"from include\"]"
            "IF_DATA X[/begin IF_DATA X /include \"never.a2l\" /end IF_DATA]");

  // The AML folder below QUORVEL_ROOT is searched last.
  Write("root/Qvdd/A2L/AML/shared.aml", "/begin A2ML shared /end A2ML");
  // shared.aml is not in the folder of aml_user.a2l, which is also the main folder, so only the
  // AML folder can supply it.
  const std::string aml_user = Write("aml_user.a2l", "/include \"shared.aml\"");
  const char* saved = std::getenv("QUORVEL_ROOT");
  const std::string saved_value = saved != nullptr ? saved : "";
  ::setenv("QUORVEL_ROOT", (dir_ / "root").c_str(), 1);
  ASSERT_EQ(parser.Parse(aml_user, 0), QVA2LBlockParserOk) << parser.GetErrorText();
  EXPECT_EQ(Dump(parser), "A2ML[shared]");
  // Restores the previous value so later tests see the environment as before.
  if (saved != nullptr)
    ::setenv("QUORVEL_ROOT", saved_value.c_str(), 1);
  else
    ::unsetenv("QUORVEL_ROOT");
}

TEST_F(BlockParserTest, DecodesTextsToUtf8) {
  // Code page 1252: 0xE4 is a-umlaut, 0x80 the euro sign.
  const std::string cp1252 = "/begin MOD_PAR \"\xE4\x80\" /end MOD_PAR";
  // UTF-16 LE with its byte order mark.
  std::string utf16 = "\xFF\xFE";
  // Writes each UTF-16 code unit low byte first, after the little-endian mark.
  for (char16_t c : std::u16string(u"/begin A2ML \u00E4\u20AC /end A2ML")) {
    utf16 += static_cast<char>(c & 0xFF);
    utf16 += static_cast<char>(c >> 8);
  }
  QvA2LBlockParser parser;
  std::string text;
  // The bytes 0xE4 0x80 followed by a quote are no valid UTF-8 sequence, so the whole file is read
  // as code page 1252.
  ASSERT_EQ(parser.Parse(Write("cp.a2l", cp1252), 0), QVA2LBlockParserOk);
  ASSERT_TRUE(parser.GetMOD_PAR(text));
  EXPECT_EQ(text, "\"\xC3\xA4\xE2\x82\xAC\"");
  ASSERT_EQ(parser.Parse(Write("utf16.a2l", utf16), 0), QVA2LBlockParserOk);
  ASSERT_TRUE(parser.GetA2ML(text));
  EXPECT_EQ(text, "\xC3\xA4\xE2\x82\xAC");
  // The UTF-8 mark makes UsableAsUtf8 refuse the bytes as read, so a decoded copy without the mark
  // is scanned.
  ASSERT_EQ(parser.Parse(Write("bom.a2l", "\xEF\xBB\xBF/begin A2ML \xC3\xA4 /end A2ML"), 0),
            QVA2LBlockParserOk);
  ASSERT_TRUE(parser.GetA2ML(text));
  EXPECT_EQ(text, "\xC3\xA4");
}

TEST_F(BlockParserTest, LineChoosesTheModule) {
  const std::string path = Write("two.a2l",
                                 "/begin PROJECT P \"\"\n"                    // 1
                                 "/begin HEADER \"h\" /end HEADER\n"          // 2
                                 "/begin MODULE A \"\"\n"                     // 3
                                 "/begin MOD_PAR \"a\" /end MOD_PAR\n"        // 4
                                 "/begin IF_DATA X a /end IF_DATA\n"          // 5
                                 "/end MODULE\n"                              // 6
                                 "/begin MODULE B \"\"\n"                     // 7
                                 "/begin MOD_COMMON \"b\" /end MOD_COMMON\n"  // 8
                                 "/begin IF_DATA X b /end IF_DATA\n"          // 9
                                 "/end MODULE\n"                              // 10
                                 "/end PROJECT\n");
  const struct {
    unsigned int line;
    const char* expected;
  } cases[] = {
      {0, "HEADER[\"h\"]MOD_PAR[\"a\"]IF_DATA X[/begin IF_DATA X a /end IF_DATA]"},
      {5, "HEADER[\"h\"]MOD_PAR[\"a\"]IF_DATA X[/begin IF_DATA X a /end IF_DATA]"},
      {9, "HEADER[\"h\"]MOD_COMMON[\"b\"]IF_DATA X[/begin IF_DATA X b /end IF_DATA]"},
      {2, "HEADER[\"h\"]MOD_PAR[\"a\"]IF_DATA X[/begin IF_DATA X a /end IF_DATA]"},
      {400, "HEADER[\"h\"]MOD_PAR[\"a\"]IF_DATA X[/begin IF_DATA X a /end IF_DATA]"},
  };
  QvA2LBlockParser parser;
  for (const auto& c : cases) {
    ASSERT_EQ(parser.Parse(path, c.line), QVA2LBlockParserOk);
    EXPECT_EQ(Dump(parser), c.expected) << "line " << c.line;
  }
}

// A text the caller holds stands for its file only: the file is not read,
// the files it includes are, and forgetting the text reads the file again.
TEST_F(BlockParserTest, ScansTheTextGivenForAFile) {
  Write("inc.a2l", "/begin MOD_PAR \"from include\" /end MOD_PAR");
  const std::string main = Write("given.a2l", "/begin HEADER \"on disk\" /end HEADER");
  const std::string held = "/begin HEADER \"held\" /end HEADER /include inc.a2l";
  QvA2LBlockParser parser;
  // Only a view of `held` is kept, so it must outlive the parses below.
  parser.SetFileText(main, held);
  // The held text replaces given.a2l, but inc.a2l is still read from disk, found beside given.a2l.
  ASSERT_EQ(parser.Parse(main, 0), QVA2LBlockParserOk) << parser.GetErrorText();
  EXPECT_EQ(Dump(parser), "HEADER[\"held\"]MOD_PAR[\"from include\"]");
  // Kept across parses, and only for its own path.
  const std::string other = Write("other.a2l", "/begin HEADER \"other\" /end HEADER");
  // The path of other.a2l differs from the held one, so it is read from disk.
  ASSERT_EQ(parser.Parse(other, 0), QVA2LBlockParserOk);
  EXPECT_EQ(Dump(parser), "HEADER[\"other\"]");
  ASSERT_EQ(parser.Parse(main, 0), QVA2LBlockParserOk);
  EXPECT_EQ(Dump(parser), "HEADER[\"held\"]MOD_PAR[\"from include\"]");
  // An empty path forgets the held text, whatever view comes with it.
  parser.SetFileText("", held);
  ASSERT_EQ(parser.Parse(main, 0), QVA2LBlockParserOk);
  EXPECT_EQ(Dump(parser), "HEADER[\"on disk\"]");
}

TEST_F(BlockParserTest, AFailedParseForgetsThePreviousFile) {
  QvA2LBlockParser parser;
  ASSERT_EQ(parser.Parse(Write("ok.a2l", "/begin HEADER \"h\" /end HEADER"), 0),
            QVA2LBlockParserOk);
  std::map<std::string, std::string> if_data{{"old", "x"}};
  // The last parse kept no IF_DATA, so the call returns false and clears the caller's map.
  EXPECT_FALSE(parser.GetIF_DATA(if_data));
  EXPECT_TRUE(if_data.empty());
  // "/begin HEADER" never ends, so the parse fails and the earlier HEADER is gone.
  ASSERT_NE(parser.Parse(Write("bad.a2l", "/begin HEADER"), 0), QVA2LBlockParserOk);
  std::string text = "unchanged";
  // Nothing was kept, so `text` stays as it was.
  EXPECT_FALSE(parser.GetHEADER(text));
  EXPECT_EQ(text, "unchanged");
}

}  // namespace
