// qvdd import, end to end: the real binary loads the real plug-ins beside it
// and imports the bundled examples into a dictionary file of the test.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <sstream>

#include "command_runner.h"

namespace qvdd_test {
namespace {

using nlohmann::json;

// Skips the rest of the test when the plug-in is not built. `file` must be a string literal, since
// it is joined to the message by literal concatenation. Being a bare if, the macro must stand as a
// statement of its own.
#define REQUIRE_LIBRARY(file)        \
  if (!BuiltLibrary(file))           \
  GTEST_SKIP() << file               \
      " is not built: the importer " \
      "is not part of this build yet"

// Runs the real binary in a scratch folder and checks for the files it leaves there.
class ImportCommand : public ::testing::Test {
 protected:
  // True when the file exists in the scratch folder, using access with F_OK.
  bool Exists(const std::string& name) const {
    return access(folder_.File(name).c_str(), F_OK) == 0;
  }
  ScratchFolder folder_;
};

// Without --dd the dictionary is datadict.qvdd in the working folder.
TEST_F(ImportCommand, ImportsTheA2LExamplePrintsMessagesAndSummaryAndSaves) {
  REQUIRE_LIBRARY("liba2limport.so");
  const CommandResult r = RunQvdd({"import", Example("engine.a2l")}, folder_.path());
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  // Every message with type, number and text; then the summary.
  EXPECT_NE(r.out.find("detail   8591  "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("info     8590  "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("engine.a2l: imported (result 1) in "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("1 Subsystem"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("saved datadict.qvdd"), std::string::npos) << r.out;
  // Output goes to a pipe, not a terminal, so no escape byte may appear.
  EXPECT_EQ(r.out.find('\033'), std::string::npos) << "colour without a terminal";
  EXPECT_TRUE(Exists("datadict.qvdd"));
}

// One JSON object for the single file, with created counts per kind and every message in full.
TEST_F(ImportCommand, JsonDocumentHasTheStatedKeys) {
  REQUIRE_LIBRARY("liba2limport.so");
  const CommandResult r =
      RunQvdd({"import", Example("engine.a2l"), "--json", "--dd", "e.qvdd"}, folder_.path());
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const json j = json::parse(r.out);
  for (const char* key : {"file", "result", "messages", "created", "seconds"})
    EXPECT_TRUE(j.contains(key)) << key;
  EXPECT_EQ(j["file"], Example("engine.a2l"));
  EXPECT_EQ(j["result"], 1);
  EXPECT_EQ(j["created"]["Subsystem"], 1);
  EXPECT_EQ(j["created"]["Application"], 1);
  EXPECT_GE(j["seconds"].get<double>(), 0.0);
  ASSERT_FALSE(j["messages"].empty());
  bool success_message = false;
  for (const json& m : j["messages"]) {
    for (const char* key : {"type", "number", "text1", "text2", "text"})
      EXPECT_TRUE(m.contains(key)) << key << " in " << m;
    // The success message is number 8590 of type 0, and its text1 is the file path as given.
    success_message |= m["number"] == 8590 && m["type"] == 0 && m["text1"] == Example("engine.a2l");
  }
  EXPECT_TRUE(success_message) << j;
  EXPECT_TRUE(Exists("e.qvdd"));
}

// --utf16 hands the file name to the importer as UTF-16. Either result 1 or 2 is accepted.
TEST_F(ImportCommand, ImportsTheDbcExample) {
  REQUIRE_LIBRARY("libdbcimport.so");
  const CommandResult r =
      RunQvdd({"import", Example("powertrain.dbc"), "--json", "--utf16"}, folder_.path());
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  const json j = json::parse(r.out);
  EXPECT_TRUE(j["result"] == 1 || j["result"] == 2) << j;
  EXPECT_EQ(j["created"]["Subsystem"], 1);
}

// Lines of `text` that contain `part`.
std::size_t LinesWith(const std::string& text, const std::string& part) {
  std::istringstream in(text);
  std::size_t n = 0;
  for (std::string line; std::getline(in, line);) n += line.find(part) != std::string::npos;
  return n;
}

// A DBC whose one message multiplexes 400 signals: the import skips each with
// warning 8333. People see the first few and a count; -v and --json keep all.
TEST_F(ImportCommand, RepeatedWarningsAreCountedUnlessVerboseOrJson) {
  REQUIRE_LIBRARY("libdbcimport.so");
  // One message Muxed whose multiplexor Mux selects 400 signals across m0 to m6.
  std::string dbc =
      "VERSION \"\"\n\nBU_: N\n\nBO_ 100 Muxed: 8 N\n SG_ Mux M : 0|8@1+ (1,0) [0|0] \"\" N\n";
  for (int i = 0; i < 400; ++i)
    dbc += " SG_ S" + std::to_string(i) + " m" + std::to_string(i % 7) +
           " : 8|8@1+ (1,0) [0|0] \"\" N\n";
  WriteFile(folder_.File("muxed.dbc"), dbc);
  // The JSON lists every warning, at least one per signal.
  const CommandResult j =
      RunQvdd({"import", "muxed.dbc", "--json", "--dd", "j.qvdd"}, folder_.path());
  ASSERT_EQ(j.exit_code, 0) << j.err;
  std::size_t warnings = 0;
  const json document = json::parse(j.out);
  for (const json& m : document["messages"]) warnings += m["number"] == 8333;
  ASSERT_GE(warnings, 400u);

  // Plain output shows five 8333 lines and one line counting the rest. For example, 400 warnings
  // give "... and 395 more like it".
  const CommandResult plain = RunQvdd({"import", "muxed.dbc"}, folder_.path());
  ASSERT_EQ(plain.exit_code, 0) << plain.err;
  EXPECT_EQ(LinesWith(plain.out, "warning  8333 "), 5u) << plain.out;
  EXPECT_EQ(LinesWith(plain.out, "8333  ... and " + std::to_string(warnings - 5) +
                                     " more like it (-v or --json lists them all)"),
            1u)
      << plain.out;
  // -q still prints the first five, as warnings are problems.
  const CommandResult quiet =
      RunQvdd({"import", "-q", "muxed.dbc", "--dd", "q.qvdd"}, folder_.path());
  EXPECT_EQ(LinesWith(quiet.out, "warning  8333 "), 5u) << quiet.out;

  // -v lists every warning and prints no count line.
  const CommandResult verbose =
      RunQvdd({"import", "-v", "muxed.dbc", "--dd", "v.qvdd"}, folder_.path());
  ASSERT_EQ(verbose.exit_code, 0) << verbose.err;
  EXPECT_EQ(LinesWith(verbose.out, "warning  8333 "), warnings);
  EXPECT_EQ(LinesWith(verbose.out, "more like it"), 0u);
}

TEST_F(ImportCommand, NonAsciiFileNamesReachTheImporterAsUtf16EvenInTheCLocale) {
  REQUIRE_LIBRARY("liba2limport.so");
  // A non-ASCII name in UTF-8 bytes. Under LC_ALL=C it must still reach the importer through
  // --utf16.
  const std::string name = "m\xC3\xB6tor.a2l";
  WriteFile(folder_.File(name), ReadFile(Example("engine.a2l")));
  const CommandResult r =
      RunQvdd({"import", "--utf16", "--json", name}, folder_.path(), {{"LC_ALL", "C"}});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_EQ(json::parse(r.out)["created"]["Application"], 1);
  // The created Application is found by the file's name through show.
  const CommandResult show = RunQvdd({"show", name, "--json"}, folder_.path());
  ASSERT_EQ(show.exit_code, 0) << show.err;
  EXPECT_EQ(json::parse(show.out)["kind"], "Application");
}

// Two files in one run give one JSON line each, in argument order, both into the default
// dictionary.
TEST_F(ImportCommand, SeveralFilesGiveOneJsonLineEachIntoOneDictionary) {
  REQUIRE_LIBRARY("liba2limport.so");
  REQUIRE_LIBRARY("libdbcimport.so");
  const CommandResult r = RunQvdd(
      {"import", Example("engine.a2l"), Example("powertrain.dbc"), "--json"}, folder_.path());
  ASSERT_EQ(r.exit_code, 0) << r.err;
  std::istringstream lines(r.out);
  std::string a2l, dbc, rest;
  ASSERT_TRUE(std::getline(lines, a2l) && std::getline(lines, dbc));
  EXPECT_FALSE(std::getline(lines, rest));
  EXPECT_EQ(json::parse(a2l)["file"], Example("engine.a2l"));
  EXPECT_EQ(json::parse(dbc)["file"], Example("powertrain.dbc"));
}

// A missing file, an extension with no importer, and a folder: each gives exit 1, its reason, and
// "was not changed" on stderr, and no dictionary file is created.
TEST_F(ImportCommand, FilesThatCannotBeImportedFailWithAClearErrorAndCreateNoDictionary) {
  WriteFile(folder_.File("notes.txt"), "hello\n");
  const struct {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"import", "missing.a2l"}, "missing.a2l: cannot open it: No such file or directory"},
      {{"import", "notes.txt"}, "no importer for \".txt\" files"},
      {{"import", "."}, "it is a folder"},
  };
  for (const auto& c : cases) {
    const CommandResult r = RunQvdd(c.args, folder_.path());
    EXPECT_EQ(r.exit_code, 1) << c.args[1];
    EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("was not changed"), std::string::npos) << r.err;
    EXPECT_FALSE(Exists("datadict.qvdd")) << c.args[1];
  }
}

// In JSON a host failure appears on stdout as one message of number 0 and type 1, with result 0.
TEST_F(ImportCommand, HostFailureInJsonIsAMessageOfNumberZero) {
  const CommandResult r = RunQvdd({"import", "missing.a2l", "--json"}, folder_.path());
  EXPECT_EQ(r.exit_code, 1);
  const json j = json::parse(r.out);
  EXPECT_EQ(j["result"], 0);
  ASSERT_EQ(j["messages"].size(), 1u);
  EXPECT_EQ(j["messages"][0]["number"], 0);
  EXPECT_EQ(j["messages"][0]["type"], 1);
}

TEST_F(ImportCommand, FailedImportLeavesTheDictionaryFileAsItWas) {
  REQUIRE_LIBRARY("liba2limport.so");
  ASSERT_EQ(RunQvdd({"import", Example("engine.a2l")}, folder_.path()).exit_code, 0);
  const std::string saved = ReadFile(folder_.File("datadict.qvdd"));
  // The MEASUREMENT is never closed before /end MODULE. The import fails, and the dictionary's
  // bytes must equal those saved by the first import.
  WriteFile(folder_.File("broken.a2l"),
            "ASAP2_VERSION 1 71\n/begin PROJECT P \"\"\n/begin MODULE M \"\"\n"
            "/begin MEASUREMENT Speed \"\" UWORD\n/end MODULE\n/end PROJECT\n");
  const CommandResult r = RunQvdd({"import", "broken.a2l"}, folder_.path());
  EXPECT_EQ(r.exit_code, 1) << r.out;
  EXPECT_NE(r.out.find("error "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("broken.a2l: failed (result 0)"), std::string::npos) << r.out;
  EXPECT_EQ(ReadFile(folder_.File("datadict.qvdd")), saved);
}

// Random bytes, a web page or anything else without a PROJECT saved as .a2l
// is not imported "successfully with nothing": the import fails as not an A2L
// file and saves nothing.
TEST_F(ImportCommand, AFileWithoutAnyA2lBlockFailsAsNotAnA2lFile) {
  REQUIRE_LIBRARY("liba2limport.so");
  // Web page, binary noise, empty file, comments only, prose, and a DBC text. Each ends with exit
  // 1, "not an A2L file", result 0, and no dictionary.
  WriteFile(folder_.File("page.a2l"),
            "<!DOCTYPE html>\n<html><body><p>ECU description</p></body></html>\n");
  WriteFile(folder_.File("noise.a2l"), std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff", 17));
  WriteFile(folder_.File("empty.a2l"), "");
  WriteFile(folder_.File("comments.a2l"), "/* ECU description */\n// to follow\n");
  WriteFile(folder_.File("letter.a2l"), "Dear reader,\nthe file follows.\n");
  WriteFile(folder_.File("can.a2l"),
            "VERSION \"\"\nBU_: ECU\nBO_ 100 Status: 8 ECU\n"
            " SG_ Speed : 0|16@1+ (0.1,0) [0|6553.5] \"km/h\" Vector__XXX\n");
  // A version line alone, and an include target opened on its own: read
  // without a syntax error, but no PROJECT to import.
  WriteFile(folder_.File("version.a2l"), "ASAP2_VERSION 1 71\n");
  WriteFile(folder_.File("fragment.a2l"),
            "/begin MEASUREMENT Speed \"\" UWORD NO_COMPU_METHOD 0 0 0 100\n"
            "  ECU_ADDRESS 0x1000\n/end MEASUREMENT\n");
  for (const char* file : {"page.a2l", "noise.a2l", "empty.a2l", "comments.a2l", "letter.a2l",
                           "can.a2l", "version.a2l", "fragment.a2l"}) {
    SCOPED_TRACE(file);
    const CommandResult r = RunQvdd({"import", file}, folder_.path());
    EXPECT_EQ(r.exit_code, 1) << r.out;
    EXPECT_NE(r.out.find("not an A2L file"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(std::string(file) + ": failed (result 0)"), std::string::npos) << r.out;
    EXPECT_FALSE(Exists("datadict.qvdd"));
  }
}

TEST_F(ImportCommand, GermanMessagesForOneRunOnly) {
  REQUIRE_LIBRARY("liba2limport.so");
  // Runs an import and returns the text of its first message 8590, or an empty string when there
  // is none.
  auto success_text = [&](std::vector<std::string> args) {
    const CommandResult r = RunQvdd(args, folder_.path());
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const json j = json::parse(r.out);
    for (const json& m : j["messages"])
      if (m["number"] == 8590) return m["text"].get<std::string>();
    return std::string();
  };
  const std::string english =
      success_text({"import", Example("engine.a2l"), "--json", "--dd", "en.qvdd"});
  // --lang ger must change the text for that run. The English run above shows that the default
  // stays English.
  const std::string german =
      success_text({"import", Example("engine.a2l"), "--json", "--dd", "de.qvdd", "--lang", "ger"});
  EXPECT_FALSE(english.empty());
  EXPECT_FALSE(german.empty());
  EXPECT_NE(english, german);
  // The dictionary keeps its own language: its messages read back in English.
  const CommandResult messages = RunQvdd({"messages", "--dd", "de.qvdd"}, folder_.path());
  // Messages read back from de.qvdd come out in English.
  EXPECT_NE(messages.out.find(english), std::string::npos) << messages.out;
}

TEST_F(ImportCommand, QuietPrintsOnlyProblemsAndVerboseNamesThePlugin) {
  REQUIRE_LIBRARY("liba2limport.so");
  // -q hides info lines and the saved line.
  const CommandResult quiet =
      RunQvdd({"import", Example("engine.a2l"), "-q", "--dd", "q.qvdd"}, folder_.path());
  EXPECT_EQ(quiet.exit_code, 0);
  EXPECT_EQ(quiet.out.find("info "), std::string::npos) << quiet.out;
  EXPECT_EQ(quiet.out.find("saved"), std::string::npos) << quiet.out;
  // -v names the plug-in file and reports how many messages were written.
  const CommandResult verbose =
      RunQvdd({"import", Example("engine.a2l"), "-v", "--dd", "v.qvdd"}, folder_.path());
  EXPECT_EQ(verbose.exit_code, 0);
  EXPECT_NE(verbose.out.find("using a2limport.dll ("), std::string::npos) << verbose.out;
  EXPECT_NE(verbose.out.find("messages written)"), std::string::npos) << verbose.out;
}

TEST_F(ImportCommand, UnusableDictionaryFilesAreRefusedBeforeImporting) {
  // A text file passed as the dictionary is refused before any import, and its content stays byte
  // for byte.
  WriteFile(folder_.File("text.qvdd"), "not a dictionary at all, just some text\n");
  const CommandResult r =
      RunQvdd({"import", Example("engine.a2l"), "--dd", "text.qvdd"}, folder_.path());
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("text.qvdd"), std::string::npos) << r.err;
  EXPECT_EQ(ReadFile(folder_.File("text.qvdd")), "not a dictionary at all, just some text\n");

  // A --dd path in a folder that does not exist is reported as not writable.
  const CommandResult no_folder =
      RunQvdd({"import", Example("engine.a2l"), "--dd", "nowhere/d.qvdd"}, folder_.path());
  EXPECT_EQ(no_folder.exit_code, 1);
  EXPECT_NE(no_folder.err.find("not writable"), std::string::npos) << no_folder.err;
}

TEST_F(ImportCommand, UsageErrorsExitWithTwo) {
  // No arguments, bad option values, both -q and -v, unknown options and commands, and a negative
  // tree depth. Each exits with 2 and stderr starts its line with "qvdd: error: ".
  const std::vector<std::vector<std::string>> cases = {
      {"import"},
      {"import", "x.a2l", "--mode", "5"},
      {"import", "x.a2l", "--lang", "FRA"},
      {"import", "x.a2l", "-q", "-v"},
      {"import", "x.a2l", "--frobnicate"},
      {"frobnicate"},
      {},
      {"tree", "--depth", "-1"},
  };
  for (const auto& args : cases) {
    const CommandResult r = RunQvdd(args, folder_.path());
    std::string line;
    for (const auto& a : args) line += a + " ";
    EXPECT_EQ(r.exit_code, 2) << line << r.err;
    EXPECT_NE(r.err.find("qvdd: error: "), std::string::npos) << line << r.err;
  }
}

TEST_F(ImportCommand, ModeMinusOneIsAValueNotAnOption) {
  // "-1" after --mode is taken as its value. The exit code 1 comes from the missing file, not from
  // parsing the options.
  const CommandResult r = RunQvdd({"import", "missing.a2l", "--mode", "-1"}, folder_.path());
  EXPECT_EQ(r.exit_code, 1) << r.err;  // the file is missing; the options were fine
}

TEST_F(ImportCommand, HelpAndVersionSucceed) {
  const CommandResult help = RunQvdd({"--help"}, folder_.path());
  EXPECT_EQ(help.exit_code, 0);
  // The general help must name each command.
  for (const char* command : {"import", "tree", "show", "stats", "messages", "regsvr", "reg"})
    EXPECT_NE(help.out.find(command), std::string::npos) << command;
  const CommandResult import_help = RunQvdd({"import", "--help"}, folder_.path());
  EXPECT_EQ(import_help.exit_code, 0);
  // The import's own help must mention --utf16.
  EXPECT_NE(import_help.out.find("--utf16"), std::string::npos) << import_help.out;
  const CommandResult version = RunQvdd({"--version"}, folder_.path());
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_NE(version.out.find("qvdd 1.4.0"), std::string::npos) << version.out;
}

}  // namespace
}  // namespace qvdd_test
