// FUNCTION and GROUP through the real ASAP2 parser library: the records'
// lists reach the views in the right order, a list given twice keeps all its
// names, and a long GROUP name is cut like the names that refer to it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "a2l_test_support.h"
#include "qvddapi/qvddapi.h"
#include "src/import_run.h"

using namespace qvddapi;
using namespace a2ltest;
using ::testing::ElementsAre;

namespace {

class HierarchyImport : public DictionaryTest {
 protected:
  int ImportModule(const std::string& body) {
    const std::string text =
        "ASAP2_VERSION 1 61\n/begin PROJECT Proj \"\"\n/begin MODULE Engine \"\"\n" + body +
        "\n/end MODULE\n/end PROJECT\n";
    const std::string path = temp_.Write("demo.a2l", text);
    Parameters p;
    p.File8(path);
    return RunImport(p.count(), p.data());
  }
  std::vector<std::string> Views() {
    const QVCDDSubsystem subsystem(ChildHandle(ChildHandle(kDDRootHandle, "Subsystems"), "Engine"));
    return ViewTrees(subsystem.GetModelView().GetHandle());
  }
};

TEST_F(HierarchyImport, GroupsAndFunctionsNestAsTheFileNestsThem) {
  ASSERT_EQ(ImportModule(R"(
    /begin GROUP G "grp" /begin SUB_GROUP H /end SUB_GROUP
      /begin FUNCTION_LIST F /end FUNCTION_LIST /end GROUP
    /begin GROUP H "" ROOT /end GROUP
    /begin FUNCTION F "fn" /begin SUB_FUNCTION S1 /end SUB_FUNCTION
      /begin SUB_FUNCTION S2 /end SUB_FUNCTION /end FUNCTION
    /begin FUNCTION S1 "" /end FUNCTION
    /begin FUNCTION S2 "" /begin IN_MEASUREMENT nowhere /end IN_MEASUREMENT /end FUNCTION)"),
            1);
  EXPECT_THAT(Views(), ElementsAre("G{F{S1{} S2{}} H{}}"));
  EXPECT_THAT(MessagesNumbered(8557), ElementsAre(Msg{0, 8557, "S2", "nowhere"}));
  EXPECT_THAT(MessagesNumbered(8595), ElementsAre(Msg{0, 8595, "Engine", ""}));
  EXPECT_EQ(MessagesNumbered(8423).size(), 1u);
}

// 200 two-byte characters: the name is cut to 127 of them (254 bytes) both
// where the GROUP is named and where SUB_GROUP names it.
TEST_F(HierarchyImport, LongGroupNameIsCutAtACharacterBoundaryLikeItsReferences) {
  std::string long_name;
  for (int i = 0; i < 200; ++i) long_name += "\xC3\xA4";
  std::string long_text;
  for (int i = 0; i < 300; ++i) long_text += "\xC3\xB6";
  ASSERT_EQ(ImportModule("/begin GROUP Outer \"\" /begin SUB_GROUP " + long_name +
                         " /end SUB_GROUP /end GROUP\n/begin GROUP " + long_name + " \"" +
                         long_text + "\" /end GROUP"),
            1);
  const std::string cut = long_name.substr(0, 254);
  EXPECT_THAT(Views(), ElementsAre("Outer{" + cut + "{}}"));
  const QVCDDSubsystem subsystem(ChildHandle(ChildHandle(kDDRootHandle, "Subsystems"), "Engine"));
  const QVCDDObject inner =
      subsystem.GetModelView().GetChildByPath("Outer", 1).GetChildByPath(cut.c_str(), 1);
  char* text = nullptr;
  ASSERT_EQ(inner.GetChildByPath("GroupInfo", 1).ReadStringFromDDK("Description", &text), DD_OK);
  EXPECT_EQ(std::string(text), "[GROUP] " + long_text.substr(0, 510));
  DDAPIHeapFree(text);
}

}  // namespace
