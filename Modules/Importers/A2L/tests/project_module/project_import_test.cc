// Whole imports through the real ASAP2 parser: the application with its
// project, header and module properties, the skeleton of each MODULE, the
// block texts, the name rules for applications and subsystems, and a real
// corpus file.
#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "a2lblock/qva2lblockparser.h"
#include "project_module_fixture.h"
#include "qvddapi/qvddhost.h"

using namespace qvddapi;
using ::testing::ElementsAre;

namespace pmtest {
namespace {

// Engine holds every block kind and two IF_DATA blocks of the same name, while Gearbox holds only
// one IF_DATA, so the tests can tell the first MODULE's stored texts from the second's.
const char kTwoModules[] =
    "ASAP2_VERSION 1 61\n"
    "/begin PROJECT Proj \"project\"\n"
    "  /begin HEADER \"header comment\" VERSION \"V1.2\" PROJECT_NO P42 /end HEADER\n"
    "  /begin MODULE Engine \"first module\"\n"
    "    /begin A2ML\n"
    "      block \"IF_DATA\" taggedunion if_data { \"XCP\" struct { int; }; };\n"
    "    /end A2ML\n"
    "    /begin MOD_PAR \"module parameters\" /end MOD_PAR\n"
    "    /begin MOD_COMMON \"common\" BYTE_ORDER MSB_LAST /end MOD_COMMON\n"
    "    /begin IF_DATA XCP 1 /end IF_DATA\n"
    "    /begin IF_DATA XCP 2 /end IF_DATA\n"
    "  /end MODULE\n"
    "  /begin MODULE Gearbox \"second module\"\n"
    "    /begin IF_DATA XCP 3 /end IF_DATA\n"
    "  /end MODULE\n"
    "/end PROJECT\n";

// The HEADER has PROJECT_NO but no VERSION, and there is no A2ML block; MOD_PAR and MOD_COMMON
// have empty descriptions.
const char kOneModule[] =
    "ASAP2_VERSION 1 61\n"
    "/begin PROJECT P \"\"\n"
    "  /begin HEADER \"only a number\" PROJECT_NO N7 /end HEADER\n"
    "  /begin MODULE Engine \"\"\n"
    "    /begin MOD_PAR \"\" /end MOD_PAR\n"
    "    /begin MOD_COMMON \"\" /end MOD_COMMON\n"
    "  /end MODULE\n"
    "/end PROJECT\n";

// The first child of `parent` of `kind`.
DDHandle FirstOfKind(DDHandle parent, DDKind kind) {
  const QVCDDObject object(parent);
  // Calls GetChildbyIdx a second time for the match; kDDNoHandle comes back when no child has the
  // kind, or there are no children.
  for (std::uint32_t i = 0; i < object.GetNumOfChildren(); ++i)
    if (object.GetChildbyIdx(i).GetKind() == kind) return object.GetChildbyIdx(i).GetHandle();
  return kDDNoHandle;
}

// Descriptions of the module's IF_DATA objects by content type, in order.
std::vector<std::string> IfDataTexts(DDHandle module) {
  std::vector<std::string> texts;
  const QVCDDObject object(module);
  for (std::uint32_t i = 0; i < object.GetNumOfChildren(); ++i) {
    const DDHandle child = object.GetChildbyIdx(i).GetHandle();
    if (QVCDDObject(child).GetKind() == DDKind::IFData)
      texts.push_back(Text(child, "ContentType") + ": " + Text(child, "Description"));
  }
  return texts;
}

TEST_F(ProjectModuleTest, TwoModulesMakeTheSkeletonAndStoreTheBlocksOfTheFirst) {
  const std::string path = Write("demo.a2l", kTwoModules);
  ASSERT_EQ(Import(path), 1);

  const DDHandle app = Child(kDDRootHandle, "demo.a2l");
  ASSERT_NE(app, kDDNoHandle);
  EXPECT_EQ(Text(app, "ProjectName"), "Proj");
  EXPECT_EQ(Text(app, "ProjectDescription"), "project");
  EXPECT_EQ(Text(app, "HeaderDescription"), "header comment");
  EXPECT_EQ(Text(app, "HeaderVersion"), "V1.2");
  EXPECT_EQ(Text(app, "HeaderProjectNumber"), "P42");
  // ModuleName is written again at each MODULE, so the last one, Gearbox, wins.
  EXPECT_EQ(Text(app, "ModuleName"), "Gearbox");  // the last MODULE's
  EXPECT_EQ(Text(app, "ModuleDescription"), "second module");
  EXPECT_NE(Text(app, "CreatorVersion"), "<absent>");
  const DDHandle info = Child(app, "ApplicationInfo");
  EXPECT_EQ(Text(info, "Description"), "PROJECT Proj 'project'");
  EXPECT_EQ(Text(info, "CreatorName"), "A2L");
  const DDHandle file = FirstOfKind(app, DDKind::FileInfo);
  EXPECT_EQ(Text(file, "FileName"), path);
  EXPECT_EQ(Text(file, "CreatedBy"), "A2L");
  std::int32_t file_type = 0;
  EXPECT_EQ(QVCDDObject(file).ReadInt32ScalarFromDDK("FileType", &file_type), DD_OK);
  // Only the stored value is compared; the test does not say what 5 means.
  EXPECT_EQ(file_type, 5);

  // Block texts: the first MODULE's; the second finds the file list emptied.
  EXPECT_EQ(Text(app, "Header"), "\"header comment\" VERSION \"V1.2\" PROJECT_NO P42");
  EXPECT_EQ(Text(app, "A2ML"),
            "block \"IF_DATA\" taggedunion if_data { \"XCP\" struct { int; }; };");
  EXPECT_EQ(Text(app, "ModPar"), "\"module parameters\"");
  EXPECT_EQ(Text(app, "ModCommon"), "\"common\" BYTE_ORDER MSB_LAST");
  // These come from Gearbox's module end: Engine's pass emptied the include list, so the second
  // pass has nothing to read and reports each of the four blocks missing, in this order.
  EXPECT_THAT(Messages(8417),
              ElementsAre(Msg{3, 8417, "HEADER", ""}, Msg{3, 8417, "A2ML", ""},
                          Msg{3, 8417, "MOD_COMMON", ""}, Msg{3, 8417, "MOD_PAR", ""}));

  const DDHandle subsystems = Child(kDDRootHandle, "Subsystems");
  // Subsystems appear in the order of the MODULEs in the file.
  EXPECT_THAT(ChildNames(subsystems), ElementsAre("Engine", "Gearbox"));
  for (const char* name : {"Engine", "Gearbox"}) {
    SCOPED_TRACE(name);
    const DDHandle build = Child(app, name);
    EXPECT_EQ(QVCDDObject(build).GetKind(), DDKind::Build);
    EXPECT_EQ(QVCDDObject(Child(build, "Symbols/Module")).GetKind(), DDKind::SymbolGroup);
    const DDHandle subsystem = Child(subsystems, name);
    EXPECT_EQ(Text(Child(subsystem, "SubsystemInfo"), "CreatorName"), "A2L");
    EXPECT_EQ(Text(Child(subsystem, "SubsystemInfo"), "Description"),
              "Created from ASAP2 'MODULE'");
    // Only that GlobalByteOrder can be read is checked; the value itself is not compared.
    std::int8_t byte_order = -5;
    EXPECT_EQ(QVCDDObject(subsystem).ReadInt8ScalarFromDDK("GlobalByteOrder", &byte_order), DD_OK);
    EXPECT_NE(Child(subsystem, "Module/Typedefs"), kDDNoHandle);
    EXPECT_NE(Child(subsystem, "Module/Variables"), kDDNoHandle);
    DDHandle view = kDDNoHandle;
    // The application's BlockGroupRefs holds one handle per module name, and each must equal that
    // subsystem's ModelView.
    EXPECT_EQ(QVCDDObject(Child(app, "BlockGroupRefs")).ReadDDHandleFromDDK(name, &view), DD_OK);
    EXPECT_EQ(view, Child(subsystem, "ModelView"));
  }
  EXPECT_EQ(Text(Child(subsystems, "Engine/Module/ModuleInfo"), "Description"), "first module");
  // One IF_DATA object per block; one text per IF_DATA name: the first block
  // of the name goes to the first object of the name, in the first MODULE only.
  EXPECT_THAT(IfDataTexts(Child(subsystems, "Engine/Module")),
              ElementsAre("XCP: /begin IF_DATA XCP 1 /end IF_DATA", "XCP: <absent>"));
  // Gearbox gets its IF_DATA object, but no text, because only the first MODULE's pass stores
  // block texts.
  EXPECT_THAT(IfDataTexts(Child(subsystems, "Gearbox/Module")), ElementsAre("XCP: <absent>"));

  // Begin messages nest as PROJECT, Engine, Gearbox; the end messages below close the modules
  // first and the PROJECT last.
  EXPECT_THAT(Messages(8592), ElementsAre(Msg{0, 8592, "ASAP2 PROJECT", "demo.a2l"},
                                          Msg{0, 8592, "ASAP2 MODULE", "Engine"},
                                          Msg{0, 8592, "ASAP2 MODULE", "Gearbox"}));
  EXPECT_THAT(Messages(8593), ElementsAre(Msg{0, 8593, "ASAP2 MODULE", "Engine"},
                                          Msg{0, 8593, "ASAP2 MODULE", "Gearbox"},
                                          Msg{0, 8593, "ASAP2 PROJECT", "demo.a2l"}));
  // One 8559 per MODULE; with no 8416, no stored text failed.
  EXPECT_THAT(Messages(8559), ElementsAre(Msg{3, 8559, "Engine", ""}, Msg{3, 8559, "Gearbox", ""}));
  EXPECT_THAT(Messages(8416), ::testing::IsEmpty());
}

TEST_F(ProjectModuleTest, TheSameFileTwiceGivesNumberedApplicationsAndSubsystems) {
  const std::string path = Write("demo.a2l", kTwoModules);
  ASSERT_EQ(Import(path), 1);
  // The first application is dumped before the second import and compared after it, which shows
  // that the second import leaves the first application's subtree unchanged.
  const std::string first = QvDDDumpText(Child(kDDRootHandle, "demo.a2l"));
  ASSERT_EQ(Import(path), 1);
  // A name already in use gets a "(#n)" suffix, both for the application and for each subsystem.
  EXPECT_THAT(ChildNames(kDDRootHandle), ElementsAre("Subsystems", "demo.a2l", "demo.a2l(#1)"));
  EXPECT_THAT(ChildNames(Child(kDDRootHandle, "Subsystems")),
              ElementsAre("Engine", "Gearbox", "Engine(#1)", "Gearbox(#1)"));
  EXPECT_EQ(QvDDDumpText(Child(kDDRootHandle, "demo.a2l")), first);
  const DDHandle second = Child(kDDRootHandle, "demo.a2l(#1)");
  EXPECT_NE(Child(second, "Engine(#1)"), kDDNoHandle);  // the build is named like its subsystem
  DDHandle view = kDDNoHandle;
  // The BlockGroupRefs entry is keyed by the suffixed name too.
  EXPECT_EQ(QVCDDObject(Child(second, "BlockGroupRefs")).ReadDDHandleFromDDK("Engine(#1)", &view),
            DD_OK);
}

TEST_F(ProjectModuleTest, AProjectIncludedInsideTheProjectAddsNoSecondApplication) {
  Write("inner.a2l",
        "ASAP2_VERSION 1 61\n/begin PROJECT Inner \"\" /begin MODULE M \"\" /end MODULE "
        "/end PROJECT\n");
  const std::string outer = Write("outer.a2l",
                                  "/begin PROJECT Outer \"\" /begin HEADER \"h\" /end HEADER\n"
                                  "/include inner.a2l\n/end PROJECT\n");
  // The included file's PROJECT adds no application of its own; its MODULE lands in the outer one.
  ASSERT_EQ(Import(outer), 1);
  EXPECT_THAT(ChildNames(kDDRootHandle), ElementsAre("Subsystems", "outer.a2l"));
  const DDHandle app = Child(kDDRootHandle, "outer.a2l");
  EXPECT_EQ(Text(app, "ProjectName"), "Outer");
  EXPECT_EQ(Text(app, "ModuleName"), "M");
  EXPECT_EQ(QVCDDObject(Child(app, "M")).GetKind(), DDKind::Build);
  // The inner PROJECT still sends its begin message, which makes three.
  EXPECT_EQ(Messages(8592).size(), 3u);  // PROJECT, PROJECT, MODULE
}

TEST_F(ProjectModuleTest, HeaderWithoutVersionAndFileWithoutA2ml) {
  ASSERT_EQ(Import(Write("one.a2l", kOneModule)), 1);
  const DDHandle app = Child(kDDRootHandle, "one.a2l");
  EXPECT_EQ(Text(app, "HeaderDescription"), "only a number");
  EXPECT_EQ(Text(app, "HeaderVersion"), "<absent>");
  EXPECT_EQ(Text(app, "HeaderProjectNumber"), "N7");
  EXPECT_THAT(Messages(8416), ::testing::IsEmpty());
  // Only A2ML is reported missing: MOD_PAR and MOD_COMMON with an empty text still count as found.
  EXPECT_THAT(Messages(8417), ElementsAre(Msg{3, 8417, "A2ML", ""}));
}

TEST_F(ProjectModuleTest, ATakenModuleNameFollowsTheMode) {
  const struct {
    std::int32_t mode;
    std::vector<std::string> taken;
    int result;
    std::vector<std::string> subsystems_after;  // empty: unchanged dictionary
    Msg message;
  } cases[] = {
      {kNoMode, {"Engine"}, 1, {"Engine", "Engine(#1)"}, {}},
      {1, {"Engine", "Engine(#1)"}, 1, {"Engine", "Engine(#1)", "Engine(#2)"}, {}},
      {1, {"Engine(#1)"}, 1, {"Engine(#1)", "Engine"}, {}},
      {7, {"Engine"}, 1, {"Engine", "Engine(#1)"}, {}},
      {-1, {"Engine", "Engine(#1)"}, 0, {}, {1, 8405, "Engine(#2)", ""}},
      // The unchanged name cannot be made twice: the subsystem is refused.
      {0, {"Engine"}, 0, {}, {1, 8550, "Subsystem object corresponding to MODULE ", "Engine"}},
  };
  const std::string path = Write("one.a2l", kOneModule);
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << c.mode << ", " << c.taken.size() << " taken");
    // Each case starts from a new dictionary and an empty message stack, so the taken names of one
    // case do not leak into the next.
    ASSERT_EQ(QvDDNew(), DD_OK);
    QvDDClearMessages();
    for (const std::string& name : c.taken) {
      DDStatus status = DD_OK;
      (void)QVCDDDataDict(kDDRootHandle).AddSubsystemObject(name.c_str(), &status, 0);
      ASSERT_EQ(status, DD_OK);
    }
    const std::string before = QvDDDumpText();
    EXPECT_EQ(Import(path, c.mode), c.result);
    if (c.result == 1) {
      EXPECT_EQ(ChildNames(Child(kDDRootHandle, "Subsystems")), c.subsystems_after);
    } else {
      // A failed import must leave the dictionary exactly as the dump taken before it, with one
      // 8599 per failure.
      EXPECT_EQ(QvDDDumpText(), before);
      EXPECT_THAT(Messages(c.message.number), ElementsAre(c.message));
      EXPECT_EQ(Messages(8599).size(), 1u);
    }
  }
}

TEST_F(ProjectModuleTest, ACorpusFileImportsWithItsBlockTexts) {
  const std::string path = std::string(QV_CORPUS_DIR) + "/a2l/kallemooo__Asap2/testFile.a2l";
  ASSERT_EQ(Import(path), 1);
  // The block parser reads the same file independently, and its texts are what the import must
  // have stored.
  QvA2LBlockParser blocks;
  ASSERT_EQ(blocks.Parse(path, 0), QVA2LBlockParserOk);
  const DDHandle app = Child(kDDRootHandle, "testFile.a2l");
  std::string text;
  ASSERT_TRUE(blocks.GetHEADER(text));
  EXPECT_EQ(Text(app, "Header"), text);
  ASSERT_TRUE(blocks.GetA2ML(text));
  EXPECT_EQ(Text(app, "A2ML"), text);
  ASSERT_TRUE(blocks.GetMOD_PAR(text));
  EXPECT_EQ(Text(app, "ModPar"), text);
  ASSERT_TRUE(blocks.GetMOD_COMMON(text));
  EXPECT_EQ(Text(app, "ModCommon"), text);
  std::map<std::string, std::string> if_data;
  ASSERT_TRUE(blocks.GetIF_DATA(if_data));
  const std::vector<std::string> subsystems = ChildNames(Child(kDDRootHandle, "Subsystems"));
  // This corpus file has one MODULE, so exactly one subsystem is expected.
  ASSERT_EQ(subsystems.size(), 1u);
  const DDHandle module =
      Child(Child(kDDRootHandle, "Subsystems"), (subsystems[0] + "/Module").c_str());
  // The module holds a single IF_DATA object, whose text is the parser's XCP entry.
  EXPECT_THAT(IfDataTexts(module), ElementsAre("XCP: " + if_data.at("XCP")));
  EXPECT_EQ(QVCDDObject(Child(app, subsystems[0].c_str())).GetKind(), DDKind::Build);
  EXPECT_THAT(Messages(8417), ::testing::IsEmpty());
  EXPECT_THAT(Messages(8416), ::testing::IsEmpty());
}

}  // namespace
}  // namespace pmtest

namespace pmtest {
namespace {

// Every corpus file that the ASAP2 parser reads without error imports, and
// the texts stored for its first MODULE are the block parser's.
TEST_F(ProjectModuleTest, EveryCorpusFileImportsWithItsFirstModulesBlocks) {
  int imported = 0;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(std::string(QV_CORPUS_DIR) + "/a2l")) {
    const std::string path = entry.path().string();
    if (!entry.is_regular_file() || entry.path().filename() == "MANIFEST.tsv") continue;
    SCOPED_TRACE(path);
    ASSERT_EQ(QvDDNew(), DD_OK);
    QvDDClearMessages();
    const std::string before = QvDDDumpText();
    const int result = Import(path);
    // Files the parser rejects must leave the dictionary unchanged and count for nothing.
    if (result == 0) {
      EXPECT_EQ(QvDDDumpText(), before);
      continue;
    }
    ++imported;
    const DDHandle app = Child(kDDRootHandle, entry.path().filename().c_str());
    // The application is looked up by the file name; files that import but make no application are
    // skipped.
    if (app == kDDNoHandle) continue;  // a fragment without PROJECT
    std::vector<std::string> stored;
    for (const char* property : {"Header", "A2ML", "ModPar", "ModCommon"})
      if (Text(app, property) != "<absent>") stored.push_back(property);
    std::vector<std::string> missing;
    // text1 of each 8417 names the missing block.
    for (const Msg& m : Messages(8417)) missing.push_back(m.text1);
    EXPECT_THAT(Messages(8416), ::testing::IsEmpty());
    // Each of the four is either stored or reported missing at the first module end.
    for (const char* block : {"HEADER", "A2ML", "MOD_COMMON", "MOD_PAR"}) {
      const bool was_missing = std::count(missing.begin(), missing.end(), block) > 0;
      // Maps the block keyword to its property name: HEADER to Header, MOD_COMMON to ModCommon,
      // MOD_PAR to ModPar, and A2ML to itself.
      const std::string property = std::string(block) == "HEADER"       ? "Header"
                                   : std::string(block) == "MOD_COMMON" ? "ModCommon"
                                   : std::string(block) == "MOD_PAR"    ? "ModPar"
                                                                        : "A2ML";
      const bool was_stored = std::count(stored.begin(), stored.end(), property) > 0;
      EXPECT_TRUE(was_missing || was_stored) << block;
    }
  }
  // Requires more than ten imports, so a corpus that has gone missing or become unreadable does
  // not pass silently.
  EXPECT_GT(imported, 10);
}

}  // namespace
}  // namespace pmtest
