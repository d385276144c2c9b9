// Warnings and errors: codes, lines, texts in both languages, and the
// catalogue itself.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "recorder.h"

namespace asap2_test {
namespace {

std::string InModule(const std::string& body) {
  return "ASAP2_VERSION 1 71\n/begin PROJECT P \"\"\n/begin MODULE M \"\"\n" + body +
         "\n/end MODULE\n/end PROJECT\n";
}

TEST(Diagnostics, WarningCodesAreUniqueAndErrorsHaveNone) {
  std::set<int> codes;
// Each D(id, code, en, de) entry in diagnostics.def expands to these checks: a non-zero code must
// not repeat, and both the English and German texts must be non-empty. Entries with code 0 skip
// the uniqueness check.
#define D(id, code, en, de)                        \
  if (code != 0) {                                 \
    EXPECT_TRUE(codes.insert(code).second) << #id; \
  }                                                \
  EXPECT_STRNE(en, "");                            \
  EXPECT_STRNE(de, "");
#include "../src/diagnostics.def"
#undef D
  // Code 209 must be in the catalogue, because the version test below relies on it.
  EXPECT_TRUE(codes.count(209));
}

TEST(Diagnostics, SyntaxErrorNamesFileLineAndToken) {
  EXPECT_EQ(
      ParseText(InModule("/begin MEASUREMENT m \"\" UBYTE CM 0 0\n  0 oops /end MEASUREMENT")),
      kAsap2SyntaxError);
  ASSERT_EQ(Rec().errors.size(), 1u);
  const Detailed& e = Rec().errors[0];
  EXPECT_NE(e.file.find("input.a2l"), std::string::npos);
  EXPECT_EQ(e.line, 5);
  EXPECT_EQ(e.token, "oops");
  EXPECT_EQ(e.message, "error: syntax");
  // A block that fails to parse never reaches its keyword callback.
  EXPECT_EQ(Rec().counts["MEASUREMENT"], 0);
}

struct ErrorCase {
  const char* body;
  int32_t line;
  const char* english;
  const char* german;
};

TEST(Diagnostics, ErrorTextsInEnglishAndGerman) {
  const ErrorCase cases[] = {
      {"/begin MEASUREMENT m \"\" UBYTE CM 0x 0 0 1 /end MEASUREMENT", 4,
       "'0x' is not a valid number", "'0x' ist keine gültige Zahl"},
      {"/begin CHARACTERISTIC c \"\" WAVE 0 RL 0 CM 0 1 /end CHARACTERISTIC", 4,
       "'WAVE' is not allowed here", "'WAVE' ist hier nicht erlaubt"},
      {"/begin MEASUREMENT m \"\" UBYTE CM 0 0 0 1 /end CHARACTERISTIC", 4,
       "'/end CHARACTERISTIC' does not close '/begin MEASUREMENT'",
       "'/end CHARACTERISTIC' schließt nicht '/begin MEASUREMENT'"},
      {"/include \"missing.a2l\"", 4, "include file 'missing.a2l' not found",
       "Include-Datei 'missing.a2l' nicht gefunden"},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.body);
    // The expectations show that language 1 gives the English text and 49 the German one.
    for (int lang : {1, 49}) {
      Rec().Install();
      set_message_language(lang);
      std::string path = WriteTemp("err.a2l", InModule(c.body));
      EXPECT_EQ(asap2_parse(path.c_str(), 1, nullptr), kAsap2SyntaxError);
      ASSERT_EQ(Rec().errors.size(), 1u);
      EXPECT_EQ(Rec().errors[0].message, lang == 49 ? c.german : c.english);
      EXPECT_EQ(Rec().errors[0].line, c.line);
    }
  }
  // Restores English so that tests run later see English texts.
  set_message_language(1);
}

TEST(Diagnostics, EndOfFileInsideABlockIsAnError) {
  // Three blocks are left open at end of file, yet exactly one error is reported.
  EXPECT_EQ(ParseText("/begin PROJECT P \"\" /begin MODULE M \"\" /begin MEASUREMENT m \"\" UBYTE"),
            kAsap2SyntaxError);
  ASSERT_EQ(Rec().errors.size(), 1u);
  EXPECT_EQ(ParseText("/begin PROJECT P \"\" /begin MODULE M \"\""), kAsap2SyntaxError);
  ASSERT_EQ(Rec().errors.size(), 1u);
  // With both PROJECT and MODULE open, the message names the innermost block, MODULE.
  EXPECT_EQ(Rec().errors[0].message, "'/end MODULE' missing at end of file");
}

// A file holding no A2L block at all is refused with one error, not parsed
// as an empty project; a fragment of blocks outside PROJECT is still A2L.
TEST(Diagnostics, AFileWithoutAnyA2lBlockIsNotAnA2lFile) {
  // The literal is split after \x7f because a hex escape would otherwise swallow the following hex
  // digits E and F. It contains embedded NULs, so it is turned into a string with sizeof − 1
  // rather than up to the first NUL.
  static const char kBinary[] =
      "\x7f"
      "ELF\x02\x01\x01\0\0\0\xff\xfe{}[]\"/end";
  const std::string not_a2l[] = {
      "",
      "/* only a comment */\n",
      "<!DOCTYPE html>\n<html><head><title>ECU</title></head>\n<body><p>Saved page</p></body>"
      "</html>\n",
      std::string(kBinary, sizeof kBinary - 1),
  };
  for (const std::string& text : not_a2l) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ParseText(text), kAsap2SyntaxError);
    ASSERT_EQ(Rec().errors.size(), 1u);
    EXPECT_EQ(Rec().errors[0].message, "not an A2L file: no PROJECT and no other A2L block found");
  }
  // A bare block, a lone version line and an A2ML-defined fragment all parse with result 0, even
  // though none of them has a PROJECT.
  EXPECT_EQ(ParseText("/begin MEASUREMENT m \"\" UBYTE CM 0 0 0 1 /end MEASUREMENT"), 0);
  EXPECT_EQ(ParseText("ASAP2_VERSION 1 71\n"), 0);
  // An include fragment of IF_DATA content holds only blocks A2ML defines.
  EXPECT_EQ(ParseText("/begin XCP_ON_CAN 0x0100 BAUDRATE 500000 /end XCP_ON_CAN\n"), 0);
}

TEST(Diagnostics, PlainErrorCallbackWhenNoDetailedOneIsRegistered) {
  Rec().Install();
  // Clearing the detailed callback leaves only the plain one, which gets a single preformatted
  // "path:line: 'token': message" line ending in a newline.
  set_cb_error_detailed(nullptr);
  std::string path = WriteTemp(
      "plain.a2l", InModule("/begin MEASUREMENT m \"\" UBYTE CM 0 0 0 x /end MEASUREMENT"));
  EXPECT_EQ(asap2_parse(path.c_str(), 1, nullptr), kAsap2SyntaxError);
  ASSERT_EQ(Rec().errors.size(), 1u);
  EXPECT_EQ(Rec().errors[0].message, path + ":4: 'x': error: syntax\n");
}

TEST(Diagnostics, WarningsCarryCodeLineAndLanguage) {
  std::string text = InModule(
      "\n/begin MEASUREMENT m \"\" UBYTE CM 0 0 0 1\n  VENDOR_THING 1 2\n/end MEASUREMENT");
  EXPECT_EQ(ParseText(text), 0);
  ASSERT_TRUE(Rec().HasWarning(100));
  for (const auto& w : Rec().warnings) {
    if (w.code != 100) continue;
    EXPECT_EQ(w.line, 6);
    EXPECT_EQ(w.text, "unknown keyword 'VENDOR_THING' skipped");
  }
  EXPECT_EQ(Rec().counts["MEASUREMENT"], 1);

  Rec().Install();
  set_message_language(49);
  std::string path = WriteTemp("de.a2l", text);
  EXPECT_EQ(asap2_parse(path.c_str(), 1, nullptr), 0);
  set_message_language(1);
  bool found = false;
  for (const auto& w : Rec().warnings)
    if (w.code == 100) found = w.text == "unbekanntes Schlüsselwort 'VENDOR_THING' übersprungen";
  EXPECT_TRUE(found);
}

TEST(Diagnostics, VersionAndMissingVersionAreReported) {
  EXPECT_EQ(ParseText(InModule("")), 0);
  ASSERT_TRUE(Rec().HasWarning(209));
  // The version warning is expected to be the very first warning of the parse.
  EXPECT_EQ(Rec().warnings[0].text, "ASAP2 version 1.71");
  EXPECT_EQ(ParseText("/begin PROJECT P \"\" /end PROJECT"), 0);
  // A file without an ASAP2_VERSION line gets warning 210 instead.
  EXPECT_TRUE(Rec().HasWarning(210));
}

TEST(Diagnostics, NestingDeeperThanTheLimitIsAnError) {
  std::string text;
  for (int i = 0; i < 100; ++i) text += "/begin MODULE m" + std::to_string(i) + " \"\"\n";
  EXPECT_EQ(ParseText(text), kAsap2SyntaxError);
  ASSERT_EQ(Rec().errors.size(), 1u);
  EXPECT_EQ(Rec().errors[0].message, "blocks nested deeper than 64 levels");
  EXPECT_EQ(Rec().errors[0].line, 65);
}

TEST(Diagnostics, LineCallbackPrecedesEveryBlock) {
  Rec().Install();
  // The vector is static because a lambda without captures is needed to pass as a plain function
  // pointer.
  static std::vector<int32_t> lines;
  lines.clear();
  // The comma expression records the line from the preceding line callback, then returns 0 so the
  // parse continues.
  set_cb_measurement([](const Asap2Measurement*) { return lines.push_back(Rec().line), 0; });
  std::string path = WriteTemp(
      "lines.a2l",
      "/begin PROJECT P \"\"\n/begin MODULE M \"\"\n\n"
      "/begin MEASUREMENT a \"\" UBYTE CM 0 0 0 1 /end MEASUREMENT\n\n\n"
      "/begin MEASUREMENT b \"\"\n UBYTE CM 0 0 0 1 /end MEASUREMENT\n/end MODULE /end PROJECT");
  EXPECT_EQ(asap2_parse(path.c_str(), 1, nullptr), 0);
  EXPECT_EQ(lines, (std::vector<int32_t>{4, 7}));
}

TEST(Diagnostics, MissingFileGivesFileError) {
  Rec().Install();
  // A path that does not exist yields kAsap2FileError together with one error callback.
  EXPECT_EQ(asap2_parse("/nonexistent/dir/x.a2l", 1, nullptr), kAsap2FileError);
  EXPECT_EQ(Rec().errors.size(), 1u);
  // A null path yields kAsap2BadArgument; its callbacks are not checked here.
  EXPECT_EQ(asap2_parse(nullptr, 1, nullptr), kAsap2BadArgument);
}

}  // namespace
}  // namespace asap2_test
