// The import run through the real ASAP2 parser library: messages of a good
// and a failed run, the roll-back, the parameter and file checks, the
// parser library's absence and the message stack's capacity.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "a2l_test_support.h"
#include "qvddapi/qvddapi.h"
#include "qvddapi/qvddfault.h"
#include "qvwin32/loader.h"
#include "src/handler_instances.h"
#include "src/import_run.h"
#include "src/parser_library.h"
#include "src/run_state.h"

using namespace qvddapi;
using namespace a2ltest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Import hands the parameter list's count and data to RunImport; ImportText writes `text` to the
// temporary directory as `name` and keeps the path in path_ for the expected messages.
class ImportRun : public DictionaryTest {
 protected:
  int Import(const Parameters& p) { return RunImport(p.count(), p.data()); }
  int ImportText(const std::string& text, const char* name = "demo.a2l") {
    path_ = temp_.Write(name, text);
    return Import(Parameters().File8(path_));
  }
  std::string path_;
};

// The message order is checked at both ends: 8591 with the path first, 8590 with the path second
// to last, and 8594 of type 2 last, whose text1 starts with the parsing time; one 8592 names the
// project and each module.
TEST_F(ImportRun, GoodFileMakesApplicationAndSubsystemsAndReportsSuccess) {
  ASSERT_EQ(ImportText(TwoModuleA2L()), 1);
  EXPECT_THAT(ApplicationNames(), ElementsAre("demo.a2l"));
  EXPECT_THAT(SubsystemNames(), ElementsAre("Engine", "Gearbox"));
  const std::vector<Msg> all = Messages();
  ASSERT_GE(all.size(), 3u);
  EXPECT_EQ(all.front(), (Msg{2, 8591, path_, ""}));
  EXPECT_EQ(all[all.size() - 2], (Msg{0, 8590, path_, ""}));
  EXPECT_EQ(all.back().number, 8594);
  EXPECT_EQ(all.back().type, 2);
  // rfind with position 0 is a starts-with test.
  EXPECT_EQ(all.back().text1.rfind("Approximate parsing time: ", 0), 0u);
  EXPECT_THAT(MessagesNumbered(8599), IsEmpty());
  EXPECT_THAT(MessagesNumbered(8592), ElementsAre(Msg{0, 8592, "ASAP2 PROJECT", "demo.a2l"},
                                                  Msg{0, 8592, "ASAP2 MODULE", "Engine"},
                                                  Msg{0, 8592, "ASAP2 MODULE", "Gearbox"}));
}

// The good import gives the reference dump; the failed import must take back all it made, so the
// dump is identical.
TEST_F(ImportRun, FailedParseLeavesTheDictionaryExactlyAsItWas) {
  ASSERT_EQ(ImportText(TwoModuleA2L(), "earlier.a2l"), 1);
  const std::string before = QvDDDumpText();
  QvDDClearMessages();
  EXPECT_EQ(ImportText(TwoModuleA2LWithErrorInSecond()), 0);
  EXPECT_EQ(QvDDDumpText(), before);
  EXPECT_FALSE(MessagesNumbered(8401).empty());
  EXPECT_THAT(MessagesNumbered(8599), ElementsAre(Msg{1, 8599, "", ""}));
  EXPECT_THAT(MessagesNumbered(8590), IsEmpty());
  EXPECT_THAT(MessagesNumbered(8597), IsEmpty());
  // Both modules of the failed file were made before the error.
  EXPECT_THAT(MessagesNumbered(8592), ::testing::SizeIs(3));
}

TEST_F(ImportRun, DetailedErrorNamesFileLineAndToken) {
  EXPECT_EQ(ImportText(TwoModuleA2LWithErrorInSecond()), 0);
  const std::vector<Msg> errors = MessagesNumbered(8401);
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors[0].type, 1);
  EXPECT_NE(errors[0].text1.find(", line 7"), std::string::npos) << errors[0].text1;
  EXPECT_EQ(errors[0].text2, "7");
}

TEST_F(ImportRun, GermanLanguageGivesGermanLabels) {
  // LANG is set in the dictionary's environment, and the same error then reads ", Zeile 7".
  ASSERT_EQ(QvDDSetEnvVar("LANG", "GER"), DD_OK);
  EXPECT_EQ(ImportText(TwoModuleA2LWithErrorInSecond()), 0);
  const std::vector<Msg> errors = MessagesNumbered(8401);
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors[0].text1.find(", Zeile 7"), std::string::npos) << errors[0].text1;
}

TEST_F(ImportRun, UnitIsReportedAndIgnored) {
  const std::string text =
      "/begin PROJECT P \"\"\n /begin MODULE M \"\"\n"
      "  /begin UNIT kmh \"speed\" \"km/h\" DERIVED\n  /end UNIT\n"
      " /end MODULE\n/end PROJECT\n";
  // A UNIT does not fail the import; it gives one 8420 of type 3 naming "UNIT".
  ASSERT_EQ(ImportText(text), 1);
  EXPECT_THAT(MessagesNumbered(8420), ElementsAre(Msg{3, 8420, "UNIT", ""}));
}

// The second import of the same file gets the application name "same.a2l(#1)" because "same.a2l"
// is taken.
TEST_F(ImportRun, Utf16AndEightBitFileParametersImportTheSameFile) {
  path_ = temp_.Write("same.a2l", TwoModuleA2L());
  ASSERT_EQ(Import(Parameters().File16(path_)), 1);
  ASSERT_EQ(Import(Parameters().File8(path_)), 1);
  EXPECT_THAT(ApplicationNames(), ElementsAre("same.a2l", "same.a2l(#1)"));
  EXPECT_THAT(MessagesNumbered(8591),
              ElementsAre(Msg{2, 8591, path_, ""}, Msg{2, 8591, path_, ""}));
}

TEST_F(ImportRun, BareFileNameIsTakenFromTheCurrentDirectory) {
  temp_.Write("bare.a2l", TwoModuleA2L());
  const std::filesystem::path previous = std::filesystem::current_path();
  // The previous directory is restored before any assertion, so a failing check cannot leave later
  // tests in the temporary directory.
  std::filesystem::current_path(temp_.path());
  const int result = Import(Parameters().File8("bare.a2l"));
  std::filesystem::current_path(previous);
  EXPECT_EQ(result, 1);
  // canonical resolves the temporary path, so the expected message path matches the full path the
  // run reports for the bare name.
  const std::string full = std::filesystem::canonical(temp_.path()).string() + "/bare.a2l";
  EXPECT_THAT(MessagesNumbered(8590), ElementsAre(Msg{0, 8590, full, ""}));
}

// Each bad parameter list gives 8400 and changes nothing.
TEST_F(ImportRun, BadParameterListsGive8400) {
  // The dump taken before the four calls must be unchanged after them; each call adds exactly one
  // 8400 of type 1.
  const std::string before = QvDDDumpText();
  EXPECT_EQ(RunImport(0, nullptr), 0);
  EXPECT_EQ(RunImport(1, nullptr), 0);
  EXPECT_EQ(Import(Parameters().Mode(1)), 0);
  EXPECT_EQ(Import(Parameters().Other("FILE", 8, "x.a2l")), 0);
  EXPECT_THAT(Messages(), ElementsAre(Msg{1, 8400, "", ""}, Msg{1, 8400, "", ""},
                                      Msg{1, 8400, "", ""}, Msg{1, 8400, "", ""}));
  EXPECT_EQ(QvDDDumpText(), before);
}

TEST_F(ImportRun, UnreadableCurrentDirectoryGives8418ForABareName) {
  const std::filesystem::path previous = std::filesystem::current_path();
  const std::filesystem::path gone = std::filesystem::path(temp_.path()) / "gone";
  // An empty directory that is entered and then removed leaves the process without a readable
  // current directory, which only a bare file name needs.
  std::filesystem::create_directory(gone);
  std::filesystem::current_path(gone);
  std::filesystem::remove(gone);  // getcwd now fails
  const int result = Import(Parameters().File8("bare.a2l"));
  // The directory is restored before the checks, as in the bare-name test above.
  std::filesystem::current_path(previous);
  EXPECT_EQ(result, 0);
  EXPECT_THAT(Messages(), ElementsAre(Msg{1, 8418, "bare.a2l", ""}));
}

TEST_F(ImportRun, MissingFileGives8412) {
  const std::string missing = temp_.path() + "/missing.a2l";
  // 8412 names the full missing path and is the only message.
  EXPECT_EQ(Import(Parameters().File8(missing)), 0);
  EXPECT_THAT(Messages(), ElementsAre(Msg{1, 8412, missing, ""}));
}

TEST_F(ImportRun, MissingParserLibraryGives8408) {
  // With the library name pointed at a file that does not exist, 8408 still names the default
  // parser library in text1, not the name set here.
  SetParserLibraryNameForTest("a2lnoparser.dll");
  path_ = temp_.Write("demo.a2l", TwoModuleA2L());
  EXPECT_EQ(Import(Parameters().File8(path_)), 0);
  EXPECT_THAT(Messages(), ElementsAre(Msg{1, 8408, "asap2prs.160.dll", ""}));
}

TEST_F(ImportRun, LibraryWithoutParseEntryIsReleasedSilently) {
  // A library that loads but lacks the parse entry gives result 0 with no message at all.
  SetParserLibraryNameForTest("qvwin32.dll");
  path_ = temp_.Write("demo.a2l", TwoModuleA2L());
  EXPECT_EQ(Import(Parameters().File8(path_)), 0);
  EXPECT_THAT(Messages(), IsEmpty());
}

TEST_F(ImportRun, SubsystemsContainerIsMadeWhenMissing) {
  // Deleting the Subsystems container first makes the import create it again.
  ASSERT_EQ(QVCDDObject(ChildHandle(kDDRootHandle, "Subsystems")).Delete(), DD_OK);
  ASSERT_EQ(ImportText(TwoModuleA2L()), 1);
  EXPECT_THAT(SubsystemNames(), ElementsAre("Engine", "Gearbox"));
}

TEST_F(ImportRun, SubsystemsContainerThatCannotBeMadeGives8403) {
  ASSERT_EQ(QVCDDObject(ChildHandle(kDDRootHandle, "Subsystems")).Delete(), DD_OK);
  // With the container's creation made to fail, the run stops with 8403 naming "Subsystems" as its
  // only message.
  QvDDFaultInject("CreateSubsystems", 1, DD_ERR_OUT_OF_MEMORY);
  path_ = temp_.Write("demo.a2l", TwoModuleA2L());
  EXPECT_EQ(Import(Parameters().File8(path_)), 0);
  EXPECT_THAT(Messages(), ElementsAre(Msg{1, 8403, "Subsystems", ""}));
}

TEST_F(ImportRun, FailedRollBackGives8597AndKeepsTheRest) {
  // The injected Delete fault hits the roll-back of the failed parse; 8597 of type 3 names the
  // file and 8599 is still reported.
  QvDDFaultInject("Delete", 2, DD_ERR_OUT_OF_MEMORY);
  EXPECT_EQ(ImportText(TwoModuleA2LWithErrorInSecond()), 0);
  EXPECT_THAT(MessagesNumbered(8597), ElementsAre(Msg{3, 8597, "demo.a2l", ""}));
  EXPECT_THAT(MessagesNumbered(8599), ElementsAre(Msg{1, 8599, "", ""}));
  // The application went; the first subsystem could not be deleted.
  EXPECT_THAT(ApplicationNames(), IsEmpty());
  EXPECT_THAT(SubsystemNames(), ElementsAre("Engine", "Gearbox"));
}

TEST_F(ImportRun, ErrorAtTheStacksCapacityIsRepeatedAs8415) {
  // With the stack full when the parse error comes, the error appears once as 8415 of type 1 with
  // the line in text1 and "7" in text2, and 8599 once.
  QvDDSetMessageCapacity(4);  // 8591, 8592 PROJECT, 8592 and 8593 Engine
  EXPECT_EQ(ImportText(TwoModuleA2LWithErrorInSecond()), 0);
  const std::vector<Msg> repeated = MessagesNumbered(8415);
  ASSERT_EQ(repeated.size(), 1u);
  EXPECT_EQ(repeated[0].type, 1);
  EXPECT_NE(repeated[0].text1.find("line 7"), std::string::npos);
  EXPECT_EQ(repeated[0].text2, "7");
  EXPECT_THAT(MessagesNumbered(8599), ::testing::SizeIs(1));
}

TEST_F(ImportRun, SuccessAtTheStacksCapacityAdds8596) {
  // The capacity is what the run appends before 8590 (8591, the PROJECT and
  // MODULE begin and end messages and what the handlers report), counted in a
  // first run.
  ASSERT_EQ(ImportText(TwoModuleA2L()), 1);
  // The index of 8590 in a first run equals the number of messages before it; a fresh dictionary
  // and an empty stack make the second run repeat them exactly.
  const std::vector<Msg> all = Messages();
  std::size_t before = 0;
  while (before < all.size() && all[before].number != 8590) ++before;
  ASSERT_LT(before, all.size());
  ASSERT_EQ(QvDDNew(), DD_OK);
  QvDDClearMessages();
  QvDDSetMessageCapacity(static_cast<std::uint32_t>(before));
  ASSERT_EQ(ImportText(TwoModuleA2L()), 1);
  // That second run fills the stack just before 8590 and must add one 8596 of type 3 with the
  // path.
  EXPECT_THAT(MessagesNumbered(8596), ElementsAre(Msg{3, 8596, path_, ""}));
}

// Every handler appends to the plug-in's own message stack from the run on.
TEST_F(ImportRun, HandlersShareThePlugInsMessageStack) {
  // The address of a static local lies inside this test binary, so its module handle is a value no
  // handler could hold unless the run passed the plug-in's stack state on.
  static const char anchor = 0;
  HMODULE self = QvModuleFromAddress(&anchor);
  PluginMessageStack().SetParserDLL(self);
  EXPECT_EQ(ImportText(TwoModuleA2L()), 1);
  for (int i = 0; i < kHandlerCount; ++i)
    EXPECT_EQ(AllHandlers()[i]->MessageStack().GetParserDLL(), self) << i;
  // Resetting to nullptr keeps the handle out of later tests.
  PluginMessageStack().SetParserDLL(nullptr);
}

// The parser library is loaded for each run and released on every path.
TEST_F(ImportRun, ParserLibraryIsReleasedOnEveryPath) {
  // GetModuleHandleExA with the unchanged-refcount flag tests whether the library is loaded
  // without adding a reference itself.
  auto loaded = [] {
    HMODULE module = nullptr;
    return GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, "asap2prs.160.dll",
                              &module) != FALSE;
  };
  // Loaded is checked before any run and after a good run, a failed parse, a bad parameter list
  // and a missing file.
  ASSERT_FALSE(loaded());
  EXPECT_EQ(ImportText(TwoModuleA2L()), 1);
  EXPECT_FALSE(loaded());
  EXPECT_EQ(ImportText(TwoModuleA2LWithErrorInSecond()), 0);
  EXPECT_FALSE(loaded());
  EXPECT_EQ(RunImport(0, nullptr), 0);
  EXPECT_FALSE(loaded());
  EXPECT_EQ(Import(Parameters().File8(temp_.path() + "/missing.a2l")), 0);
  EXPECT_FALSE(loaded());
}

TEST_F(ImportRun, GlobalPropertiesAreLeftAtTwo) {
  ASSERT_EQ(ImportText(TwoModuleA2L()), 1);
  // After a good import each of these four global properties reads DD_OK with the value 2.
  for (std::int32_t id : {6015, 6010, 5013, 5070}) {
    std::int32_t value = 0;
    EXPECT_EQ(QvDDGetGlobalProperty(id, &value), DD_OK) << id;
    EXPECT_EQ(value, 2) << id;
  }
}

}  // namespace
