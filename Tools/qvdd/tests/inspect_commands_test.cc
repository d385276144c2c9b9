// qvdd tree, show, stats and messages, end to end, on dictionary files that
// the test makes with the dictionary library itself (so they do not depend
// on an importer) and on one imported from the A2L example.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "command_runner.h"
#include "qvddapi/qvddapi.h"
#include "qvddapi/qvddhost.h"

namespace qvdd_test {
namespace {

using nlohmann::json;
using namespace qvddapi;

// Each test gets a fresh scratch folder with d.qvdd saved there by SetUp. Run adds --dd with that
// path, so commands read this file and not the default name.
class InspectCommands : public ::testing::Test {
 protected:
  // A dictionary with an application whose name holds '/' and '\', a
  // subsystem with a property and two messages.
  void SetUp() override {
    // QvDDNew opens a dictionary inside this process. It must be saved and closed before a qvdd
    // process reads the file, and SetUp does both at its end.
    ASSERT_EQ(QvDDNew(), DD_OK);
    QVCDDDataDict root(kDDRootHandle);
    DDStatus st = DD_OK;
    // This name needs the path escape in show, but tree prints it as it stands.
    QVCDDObject app = root.AddApplication("km/h\\x", &st, 0);
    ASSERT_EQ(st, DD_OK);
    QVCDDObject subsystem = root.AddSubsystemObject("ENGINE", &st, 0);
    ASSERT_EQ(st, DD_OK);
    ASSERT_EQ(subsystem.WriteString2DDK("Description", "engine"), DD_OK);
    // MessagesOfTheDictionary expects these two messages back in this order: info 8590 with one
    // text, then warning 8411 with two texts.
    QVCDDMsgStack stack;
    stack.Append(DDMsgInfo, 8590, "engine.a2l");
    stack.Append(DDMsgWarning, 8411, "odd", "12");
    ASSERT_EQ(QvDDSave(dictionary().c_str()), DD_OK);
    // After the close no dictionary stays open in this process, so a test such as the
    // reader/writer one can open the file itself.
    QvDDClose();
  }
  std::string dictionary() const { return folder_.File("d.qvdd"); }
  // args is taken by value so --dd can be appended without changing the caller's list.
  CommandResult Run(std::vector<std::string> args) {
    args.push_back("--dd");
    args.push_back(dictionary());
    return RunQvdd(args, folder_.path());
  }
  ScratchFolder folder_;
};

TEST_F(InspectCommands, TreePrintsObjectsByLevelAndJsonNests) {
  const CommandResult r = Run({"tree"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // rfind at position 0 is a starts-with test. The root comes first, Subsystems is container #1
  // indented by two spaces, and ENGINE is indented by four, so each level adds two spaces.
  EXPECT_EQ(r.out.rfind("<root>  Root #0\n  Subsystems  Container #1\n    ENGINE  Subsystem #", 0),
            0u)
      << r.out;
  EXPECT_NE(r.out.find("\n  km/h\\x  Application #"), std::string::npos) << r.out;

  // Starting at Subsystems with depth 1 reaches ENGINE and its properties but none of ENGINE's
  // children, so SubsystemInfo must not appear.
  const CommandResult props = Run({"tree", "Subsystems", "--props", "--depth", "1"});
  EXPECT_NE(props.out.find(". Description = \"engine\""), std::string::npos) << props.out;
  EXPECT_EQ(props.out.find("SubsystemInfo"), std::string::npos) << "below --depth 1";

  const json j = json::parse(Run({"tree", "--json"}).out);
  EXPECT_EQ(j["kind"], "Root");
  EXPECT_EQ(j["children"][0]["children"][0]["path"], "Subsystems/ENGINE");
  // Without --depth the nesting goes below ENGINE: its first child is still a full object and not
  // a name.
  EXPECT_TRUE(j["children"][0]["children"][0]["children"][0].is_object());
}

TEST_F(InspectCommands, ShowFindsNamesWithSlashesThroughTheEscape) {
  const CommandResult r = Run({"show", R"(km\/h\\x)", "--json"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const json j = json::parse(r.out);
  for (const char* key : {"path", "name", "kind", "handle", "properties", "children"})
    EXPECT_TRUE(j.contains(key)) << key;
  EXPECT_EQ(j["name"], "km/h\\x");
  EXPECT_EQ(j["path"], R"(km\/h\\x)");
  EXPECT_EQ(j["kind"], "Application");
  // In show, children are listed by name only, not as nested objects.
  EXPECT_EQ(j["children"], json::parse(R"(["ApplicationInfo","BlockGroupRefs"])"));

  const json engine = json::parse(Run({"show", "Subsystems/ENGINE", "--json"}).out);
  EXPECT_EQ(engine["properties"]["Description"], "engine");

  // A leading and a trailing slash are accepted.
  const CommandResult text = Run({"show", "/Subsystems/ENGINE/"});
  EXPECT_NE(text.out.find("kind:     Subsystem"), std::string::npos) << text.out;
}

TEST_F(InspectCommands, MissingObjectsAndBadPathsFail) {
  const CommandResult missing = Run({"show", "Subsystems/GEARBOX"});
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_NE(missing.err.find("no object \"GEARBOX\" in \"Subsystems\""), std::string::npos)
      << missing.err;
  // Without the escape the '/' splits the name.
  EXPECT_EQ(Run({"show", "km/h\\\\x"}).exit_code, 1);
  // A backslash before 'b' is a syntax error, which exits with 2. A valid path to a missing object
  // exits with 1.
  const CommandResult bad = Run({"show", "a\\b"});
  EXPECT_EQ(bad.exit_code, 2);
  EXPECT_NE(bad.err.find("bad escape"), std::string::npos) << bad.err;
}

TEST_F(InspectCommands, StatsCountsByKind) {
  const CommandResult r = Run({"stats", "--json"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const json j = json::parse(r.out);
  EXPECT_EQ(j["Root"], 1);
  EXPECT_EQ(j["Application"], 1);
  EXPECT_EQ(j["Subsystem"], 1);
  // The sum over all kinds in the JSON must appear followed by a newline in the text output, so
  // both formats must agree on the counts.
  std::uint64_t total = 0;
  for (const auto& [kind, count] : j.items()) total += count.get<std::uint64_t>();
  const CommandResult text = Run({"stats"});
  EXPECT_NE(text.out.find("total"), std::string::npos);
  EXPECT_NE(text.out.find(std::to_string(total) + "\n"), std::string::npos) << text.out;
}

TEST_F(InspectCommands, MessagesOfTheDictionary) {
  const CommandResult r = Run({"messages", "--json"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const json j = json::parse(r.out);
  // Messages keep the order in which they were appended. A missing second text is null, and the
  // warning has type 3.
  ASSERT_EQ(j.size(), 2u);
  EXPECT_EQ(j[0]["number"], 8590);
  EXPECT_EQ(j[0]["text2"], nullptr);
  EXPECT_EQ(j[1]["type"], 3);
  EXPECT_EQ(j[1]["text2"], "12");
  const CommandResult text = Run({"messages"});
  EXPECT_NE(text.out.find("warning  8411  "), std::string::npos) << text.out;
}

TEST_F(InspectCommands, UnusableDictionaryFilesGiveClearErrors) {
  // Without --dd the default name datadict.qvdd in the working folder is used, and this folder has
  // no such file.
  const CommandResult none = RunQvdd({"stats"}, folder_.path());
  EXPECT_EQ(none.exit_code, 1);
  EXPECT_NE(none.err.find("no dictionary file datadict.qvdd"), std::string::npos) << none.err;

  // A file written by a newer version.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(dictionary().c_str(), &db), SQLITE_OK);
  // Setting schema_version in the meta table above what the tool knows makes it refuse the file,
  // with an error that names the file and says it is newer.
  ASSERT_EQ(sqlite3_exec(db, "UPDATE meta SET value = 99 WHERE key = 'schema_version'", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  const CommandResult newer = Run({"stats"});
  EXPECT_EQ(newer.exit_code, 1);
  EXPECT_NE(newer.err.find("d.qvdd"), std::string::npos) << newer.err;
  EXPECT_NE(newer.err.find("newer"), std::string::npos) << newer.err;
}

// A reader is not held up by a writer: while this process holds the file
// for writing (as an import does), the commands show it as last saved.
TEST_F(InspectCommands, ReadersSeeTheLastSaveWhileAWriterHoldsTheFile) {
  ASSERT_EQ(QvDDOpen(dictionary().c_str()), DD_OK);
  ASSERT_EQ(QVCDDObject(kDDRootHandle).WriteString2DDK("Note", "held"), DD_OK);
  // This command runs while the unsaved write is pending. It must not block, and it must show the
  // file as last saved, without "held".
  const CommandResult before = Run({"tree", "--props", "--depth", "0"});
  ASSERT_EQ(QvDDSave(), DD_OK) << QvDDLastError();
  const CommandResult after = Run({"tree", "--props", "--depth", "0"});
  // The close comes after both runs, so the first command runs while the file is still held.
  QvDDClose();
  EXPECT_EQ(before.exit_code, 0) << before.err;
  EXPECT_EQ(before.out.find("held"), std::string::npos) << before.out;
  EXPECT_NE(after.out.find("held"), std::string::npos) << after.out;
}

TEST_F(InspectCommands, IfdataIsNotAvailableInThisBuild) {
  // ifdata is a known command that exits with 1 and a message, not a usage error.
  const CommandResult r = Run({"ifdata", "Subsystems/ENGINE/Module"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("not available in this build"), std::string::npos) << r.err;
}

TEST(InspectImported, TreeAndShowOfTheImportedExample) {
  // The import needs the A2L importer library, so the test is skipped when that library was not
  // built.
  if (!BuiltLibrary("liba2limport.so")) GTEST_SKIP() << "liba2limport.so is not built";
  ScratchFolder folder;
  // Without --dd the import writes the default dictionary in the folder, and the later commands
  // read that same file, also without --dd.
  ASSERT_EQ(RunQvdd({"import", Example("engine.a2l")}, folder.path()).exit_code, 0);
  const CommandResult tree = RunQvdd({"tree", "Subsystems", "--depth", "2"}, folder.path());
  EXPECT_EQ(tree.exit_code, 0);
  EXPECT_NE(tree.out.find("  ENGINE  Subsystem #"), std::string::npos) << tree.out;
  // Module sits two levels below Subsystems, so depth 2 reaches it.
  EXPECT_NE(tree.out.find("    Module  Module #"), std::string::npos) << tree.out;
  const CommandResult show = RunQvdd({"show", "Subsystems/ENGINE/Module", "--json"}, folder.path());
  ASSERT_EQ(show.exit_code, 0) << show.err;
  EXPECT_EQ(json::parse(show.out)["kind"], "Module");
  const json stats = json::parse(RunQvdd({"stats", "--json"}, folder.path()).out);
  EXPECT_EQ(stats["Application"], 1);
}

}  // namespace
}  // namespace qvdd_test
