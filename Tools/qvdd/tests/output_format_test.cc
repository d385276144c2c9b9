// The JSON documents and the text output, on a small dictionary in memory
// that holds a value of every property type and a name with a '/'.
#include <gtest/gtest.h>

#include "dictionary_view.h"
#include "import_outcome.h"
#include "object_json.h"
#include "qvddapi/qvddapi.h"
#include "qvddapi/qvddhost.h"
#include "text_format.h"

namespace qvdd_cli {
namespace {

using nlohmann::json;
using namespace qvddapi;

// SetUp builds a dictionary in memory only, with one application property for each value form.
// TearDown closes it, so every test starts again from QvDDNew.
class SmallDictionary : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(QvDDNew(), DD_OK);
    QVCDDDataDict root(kDDRootHandle);
    DDStatus st = DD_OK;
    app_ = root.AddApplication("km/h", &st, 0);
    ASSERT_EQ(st, DD_OK);
    subsystem_ = root.AddSubsystemObject("ENGINE", &st, 0);
    ASSERT_EQ(st, DD_OK);
    // The properties are written through a QVCDDObject copy of app_. The tests read them back
    // through app_'s handle, so both name the same object.
    QVCDDObject o = app_;
    ASSERT_EQ(o.WriteString2DDK("Text", "caf\xC3\xA9 \"quoted\""), DD_OK);
    ASSERT_EQ(o.WriteInt32Scalar2DDK("Int", -7), DD_OK);
    ASSERT_EQ(o.WriteDoubleScalar2DDK("Double", 0.25), DD_OK);
    ASSERT_EQ(o.WriteDDHandle2DDK("Ref", subsystem_.GetHandle()), DD_OK);
    const std::uint8_t bytes[] = {1, 2, 255};
    ASSERT_EQ(o.WriteUInt8Vector2DDK("Data", bytes, 3, 0), DD_OK);
    // The last argument is the value index. Index 0 holds all three bytes and index 1 only the
    // first byte, which is why Data shows up as a list of two.
    ASSERT_EQ(o.WriteUInt8Vector2DDK("Data", bytes, 1, 1), DD_OK);
    QVCListOfCharBuffers list("a");
    list.AddToTail("b");
    ASSERT_EQ(o.WriteStringList2DDK("List", &list), DD_OK);
    const double values[] = {1, 2, 3, 4};
    // Four values written with 2 and 2 read back in JSON as two lists of two values each.
    ASSERT_EQ(o.WriteDoubleArray2DDK("Array", values, 2, 2), DD_OK);
  }
  void TearDown() override { QvDDClose(); }

  QVCDDApplication app_;
  QVCDDSubsystem subsystem_;
};

TEST_F(SmallDictionary, ShowJsonHasTheStatedKeysAndEveryValueForm) {
  // Depth 0 with properties shows the properties, while children stay plain names.
  const json j = ObjectJson(app_.GetHandle(), 0, true);
  EXPECT_EQ(j["path"], "km\\/h");
  EXPECT_EQ(j["name"], "km/h");
  EXPECT_EQ(j["kind"], "Application");
  EXPECT_EQ(j["handle"], app_.GetHandle());
  const json& p = j["properties"];
  EXPECT_EQ(p["Text"], "caf\xC3\xA9 \"quoted\"");
  EXPECT_EQ(p["Int"], -7);
  EXPECT_EQ(p["Double"], 0.25);
  // A handle property becomes an object with a handle key, not a bare number, so it cannot be
  // mistaken for an integer property such as Int.
  EXPECT_EQ(p["Ref"], (json{{"handle", subsystem_.GetHandle()}}));
  // Two value indexes: a list of the values in index order.
  EXPECT_EQ(p["Data"], json::parse(R"([{"bytes":[1,2,255]},{"bytes":[1]}])"));
  EXPECT_EQ(p["List"], json::parse(R"(["a","b"])"));
  EXPECT_EQ(p["Array"], json::parse("[[1.0,2.0],[3.0,4.0]]"));
  // Children of `show` are names.
  EXPECT_EQ(j["children"], json::parse(R"(["ApplicationInfo","BlockGroupRefs"])"));
}

TEST_F(SmallDictionary, TreeJsonNestsDownToItsDepthAndOmitsPropertiesWhenAsked) {
  // Depth -1 sets no limit, since ENGINE's child is still an object. false leaves out the
  // properties key entirely instead of writing it empty.
  const json full = ObjectJson(kDDRootHandle, -1, false);
  EXPECT_EQ(full["path"], "");
  EXPECT_EQ(full["kind"], "Root");
  EXPECT_FALSE(full.contains("properties"));
  const json& subsystems = full["children"][0];
  EXPECT_EQ(subsystems["path"], "Subsystems");
  EXPECT_EQ(subsystems["children"][0]["path"], "Subsystems/ENGINE");
  EXPECT_TRUE(subsystems["children"][0]["children"][0].is_object());

  const json cut = ObjectJson(kDDRootHandle, 1, true);
  EXPECT_TRUE(cut.contains("properties"));
  // At depth 1 the root's children are objects, but their own children are only names.
  EXPECT_EQ(cut["children"][0]["children"], json::parse(R"(["ENGINE"])"));
}

TEST_F(SmallDictionary, TextShowsHandlesAsPathsAndEscapesNothingInNames) {
  const std::string show = ShowText(app_.GetHandle(), Style(false));
  EXPECT_NE(show.find("path:     km\\/h\n"), std::string::npos) << show;
  EXPECT_NE(show.find("name:     km/h\n"), std::string::npos) << show;
  // In text, a handle value shows as '#' and the number, followed by the path of the object it
  // points to.
  EXPECT_NE(show.find(". Ref = #" + std::to_string(subsystem_.GetHandle()) + " Subsystems/ENGINE"),
            std::string::npos)
      << show;
  // Each value index is printed on its own with [index]; bytes show as a count and hex.
  EXPECT_NE(show.find(". Data[1] = <1 bytes 01>"), std::string::npos) << show;
  EXPECT_NE(show.find("children (2):"), std::string::npos) << show;

  const std::string tree = TreeText(kDDRootHandle, 1, false, Style(false));
  // Each line shows indentation, name, kind and '#' handle. The root is printed as <root> with
  // handle 0, and depth 1 stops before ENGINE.
  EXPECT_EQ(tree, "<root>  Root #0\n  Subsystems  Container #1\n  km/h  Application #" +
                      std::to_string(app_.GetHandle()) + "\n");
}

TEST_F(SmallDictionary, TreeShortensLongValuesNeverInsideACharacterAndShowDoesNot) {
  // The two bytes after the 98 'a's form one character. The tree must cut before them and add
  // "...", never split them, while show prints the whole value.
  const std::string long_text = std::string(98, 'a') + "\xC3\xA9" + std::string(10, 'b');
  ASSERT_EQ(QVCDDObject(subsystem_).WriteString2DDK("Long", long_text.c_str()), DD_OK);
  const std::string tree = TreeText(subsystem_.GetHandle(), 0, true, Style(false));
  EXPECT_NE(tree.find(". Long = \"" + std::string(98, 'a') + "...\n"), std::string::npos) << tree;
  const std::string show = ShowText(subsystem_.GetHandle(), Style(false));
  EXPECT_NE(show.find(". Long = \"" + long_text + "\"\n"), std::string::npos) << show;
}

TEST_F(SmallDictionary, ColourOnlyWhenTheStyleHasIt) {
  // Only Style(true) adds escape sequences; with it, the bold code appears in the tree.
  EXPECT_EQ(TreeText(kDDRootHandle, 0, false, Style(false)).find('\033'), std::string::npos);
  EXPECT_NE(TreeText(kDDRootHandle, 0, false, Style(true)).find("\033[1m"), std::string::npos);
}

// The empty second text of the message becomes null, while result, seconds and created pass
// through unchanged. Each message carries its raw texts and the formatted text.
TEST(ImportJson, HasTheStatedKeysWithNullForAbsentTexts) {
  ImportOutcome outcome;
  outcome.file = "engine.a2l";
  outcome.result = 2;
  outcome.messages.push_back({{DDMsgWarning, 8411, true, false, "bad", ""}, "formatted"});
  outcome.created = {{"Variable", 3}};
  outcome.seconds = 0.5;
  const json j = json::parse(JsonText(ImportJson(outcome), false));
  EXPECT_EQ(j, json::parse(R"({"file":"engine.a2l","result":2,"seconds":0.5,
      "created":{"Variable":3},
      "messages":[{"type":3,"number":8411,"text1":"bad","text2":null,"text":"formatted"}]})"));
  // One line: one document per file is one line of output.
  EXPECT_EQ(JsonText(ImportJson(outcome), false).find('\n'), std::string::npos);
}

TEST(ImportOutcome, CountsGrowthKeepsOnlyKindsThatGrew) {
  const KindCounts before = {{"Container", 2}, {"Root", 1}, {"Variable", 5}};
  const KindCounts after = {{"Container", 2}, {"Root", 1}, {"Variable", 9}, {"Scaling", 1}};
  // Growth is after minus before for each kind that rose, and a kind missing before counts from
  // zero, so Scaling gives 1. Unchanged kinds, kinds that shrank and kinds that vanished are
  // dropped, so the reverse comparison is empty.
  EXPECT_EQ(CountsGrowth(before, after), (KindCounts{{"Scaling", 1}, {"Variable", 4}}));
  EXPECT_EQ(CountsGrowth(after, before), KindCounts{});
  // Empty counts print "nothing"; otherwise each "count Kind" is joined with ", ".
  EXPECT_EQ(CountsInline({}), "nothing");
  EXPECT_EQ(CountsInline({{"Module", 1}, {"Variable", 4}}), "1 Module, 4 Variable");
}

TEST(MessageLine, ShowsTypeNumberAndText) {
  RunMessage m{{DDMsgError, 8412, true, false, "x.a2l", ""}, "The file x.a2l does not exist."};
  // The type name is padded to nine characters ("error" plus four spaces, "warning" plus two),
  // then come the number and two spaces.
  EXPECT_EQ(MessageLine(m, Style(false)), "error    8412  The file x.a2l does not exist.");
  EXPECT_EQ(MessageTypeName(DDMsgDetail), "detail");
  // A type value with no name falls back to "type" and the number.
  EXPECT_EQ(MessageTypeName(static_cast<DDMsgType>(9)), "type 9");
}

}  // namespace
}  // namespace qvdd_cli
