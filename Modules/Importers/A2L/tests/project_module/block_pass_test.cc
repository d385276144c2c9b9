// The block pass, driven through the PROJECT and MODULE callbacks with an
// include list of files written by the test: which file gives which text,
// empty texts, IF_DATA objects that exist already, and a file the block
// parser cannot read.
#include <gmock/gmock.h>

#include "Handlers/block_pass.h"
#include "project_module_fixture.h"
#include "qvddapi/qvddfault.h"
#include "src/project_module_callbacks.h"
#include "src/project_record.h"
#include "src/run_state.h"
#include "thread_start_fault.h"

using namespace qvddapi;
using ::testing::ElementsAre;

namespace pmtest {
namespace {

class BlockPassTest : public ProjectModuleTest {
 protected:
  void SetUp() override {
    ProjectModuleTest::SetUp();
    A2LRunState& state = RunState();
    state.include_list.clear();
    state.roll_back_list.clear();
    state.last_block_line = 0;
    state.mode = 1;
    ProjectRecord().Clear();
    SetText(ProjectRecord().file_name, "blocks.a2l");
    Asap2Project project{};
    ASSERT_EQ(OnProject(&project), 0);
    Asap2Module module{};
    SetText(module.name, "Engine");
    ASSERT_EQ(OnModule(&module), 0);
    app_ = Child(kDDRootHandle, "blocks.a2l");
    module_ = Child(kDDRootHandle, "Subsystems/Engine/Module");
  }

  // An IF_DATA object of `content_type` in the module, as the IF_DATA
  // callback makes one per block.
  DDHandle AddIfData(const char* content_type) {
    DDStatus status = DD_OK;
    QVCDDIFData if_data = QVCDDModule(module_).AddIF_DATA(&status);
    EXPECT_EQ(if_data.SetContentType(content_type), DD_OK);
    return if_data.GetHandle();
  }

  DDHandle app_ = kDDNoHandle;
  DDHandle module_ = kDDNoHandle;
};

TEST_F(BlockPassTest, FirstFileWithTextGivesEachBlockAndEmptyModParCounts) {
  RunState().include_list = {
      Write("a.a2l",
            "/begin MOD_PAR /end MOD_PAR /begin MOD_COMMON\n/end MOD_COMMON\n"
            "/begin A2ML /end A2ML /begin IF_DATA X a /end IF_DATA"),
      Write("b.a2l",
            "/begin MOD_PAR \"b\" /end MOD_PAR /begin MOD_COMMON \"b\" /end MOD_COMMON\n"
            "/begin IF_DATA X b /end IF_DATA /begin IF_DATA Y y /end IF_DATA")};
  const DDHandle first_x = AddIfData("X");
  const DDHandle second_x = AddIfData("X");
  ASSERT_EQ(OnModule(nullptr), 0);

  EXPECT_EQ(Text(app_, "ModPar"), "");  // empty, and found
  EXPECT_EQ(Text(app_, "ModCommon"), "\"b\"");
  EXPECT_EQ(Text(app_, "A2ML"), "<absent>");
  EXPECT_THAT(Messages(8417), ElementsAre(Msg{3, 8417, "HEADER", ""}, Msg{3, 8417, "A2ML", ""}));
  // Each file's IF_DATA text goes to the first object of its name, so the
  // last file holding the name gives the text.
  EXPECT_EQ(Text(first_x, "Description"), "/begin IF_DATA X b /end IF_DATA");
  EXPECT_EQ(Text(second_x, "Description"), "<absent>");
  std::vector<std::string> content_types;
  for (const std::string& name : ChildNames(module_)) {
    const DDHandle child = Child(module_, name.c_str());
    if (QVCDDObject(child).GetKind() == DDKind::IFData)
      content_types.push_back(Text(child, "ContentType"));
  }
  EXPECT_THAT(content_types, ElementsAre("X", "X", "Y"));
  EXPECT_TRUE(RunState().include_list.empty());
}

TEST_F(BlockPassTest, TextsThatCannotBeStoredAreReportedAndStillCountAsFound) {
  RunState().include_list = {
      Write("all.a2l",
            "/begin HEADER \"h\" /end HEADER /begin MODULE M \"\" /begin A2ML a /end A2ML\n"
            "/begin MOD_PAR \"p\" /end MOD_PAR /begin MOD_COMMON \"c\" /end MOD_COMMON\n"
            "/begin IF_DATA X x /end IF_DATA /end MODULE")};
  QvDDFaultInject("SetDescription", 0, DD_ERR_OUT_OF_MEMORY);
  QvDDFaultInjectByName("WriteString2DDK", "blocks.a2l", DD_ERR_OUT_OF_MEMORY);
  ASSERT_EQ(OnModule(nullptr), 0);
  QvDDFaultClear();
  EXPECT_THAT(Messages(8416),
              ElementsAre(Msg{3, 8416, "IF_DATA X", ""}, Msg{3, 8416, "MOD_PAR", ""},
                          Msg{3, 8416, "MOD_COMMON", ""}, Msg{3, 8416, "A2ML", ""},
                          Msg{3, 8416, "HEADER", ""}));
  EXPECT_THAT(Messages(8417), ::testing::IsEmpty());
}

TEST_F(BlockPassTest, AFileTheBlockParserCannotReadEndsThePass) {
  const std::string good = Write("good.a2l", "/begin HEADER \"h\" /end HEADER");
  RunState().include_list = {Write("broken.a2l", "/begin MOD_PAR \"never closed\""), good};
  RunState().last_block_line = 12;
  ASSERT_EQ(OnModule(nullptr), 0);
  EXPECT_THAT(Messages(8416),
              ElementsAre(Msg{3, 8416, "HEADER, MOD_PAR, MOD_COMMON, A2ML IF_DATA", ""}));
  EXPECT_THAT(Messages(8417),
              ElementsAre(Msg{3, 8417, "HEADER", ""}, Msg{3, 8417, "A2ML", ""},
                          Msg{3, 8417, "MOD_COMMON", ""}, Msg{3, 8417, "MOD_PAR", ""}));
  EXPECT_THAT(RunState().include_list, ElementsAre(good));
  EXPECT_EQ(RunState().last_block_line, 0);
  EXPECT_EQ(Text(app_, "Header"), "<absent>");
}

// When the system starts no thread, the pass reads the files itself and
// stores the same texts.
TEST_F(BlockPassTest, NoThreadToStartReadsTheFilesOnTheCallingThread) {
  RunState().include_list = {
      Write("a.a2l", "/begin MOD_PAR \"a\" /end MOD_PAR /begin IF_DATA X a /end IF_DATA"),
      Write("b.a2l", "/begin HEADER \"h\" /end HEADER /begin MOD_COMMON \"b\" /end MOD_COMMON")};
  const DDHandle x = AddIfData("X");
  {
    qvtest::ThreadStartFault no_threads;
    ASSERT_EQ(OnModule(nullptr), 0);
    EXPECT_GT(qvtest::ThreadStartFault::Refused(), 0);
  }
  EXPECT_EQ(Text(app_, "ModPar"), "\"a\"");
  EXPECT_EQ(Text(app_, "ModCommon"), "\"b\"");
  EXPECT_EQ(Text(app_, "Header"), "\"h\"");
  EXPECT_EQ(Text(x, "Description"), "/begin IF_DATA X a /end IF_DATA");
  EXPECT_TRUE(RunState().include_list.empty());
}

// The files are read as the module end begins; a list that changed before
// the texts are stored is read again, so the texts are those of the list.
TEST_F(BlockPassTest, ListChangedAfterTheScanIsReadAgain) {
  RunState().include_list = {Write("old.a2l", "/begin HEADER \"old\" /end HEADER")};
  BlockScan scan;
  RunState().include_list = {Write("new.a2l", "/begin HEADER \"new\" /end HEADER")};
  RunBlockPass(scan);
  EXPECT_EQ(Text(app_, "Header"), "\"new\"");
  EXPECT_TRUE(RunState().include_list.empty());
}

}  // namespace
}  // namespace pmtest
