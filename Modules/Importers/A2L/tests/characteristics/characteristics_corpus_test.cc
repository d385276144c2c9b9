// The corpus: every CHARACTERISTIC of a file that imports ends as a variable
// with its value block (a CURVE or MAP also its symbol), typed by its record
// layout with the layout's components in layout order and its scalings, or
// is reported with the message that says why not and removed; no dropped
// object named with "_###_" remains.
#include <gmock/gmock.h>

#include <map>
#include <regex>
#include <set>
#include <vector>

#include "characteristics_fixture.h"
#include "qvddapi/qvddhost.h"
#include "src/import_run.h"

using namespace qvddapi;
using ::testing::HasSubstr;
using ::testing::Not;

namespace chartest {
namespace {

std::string CorpusPath(const std::string& file) {
  return std::string(QV_CORPUS_DIR) + "/a2l/" + file;
}

// The name before "->" of a module-end label "name->component".
std::string LabelName(const std::string& label) { return label.substr(0, label.find("->")); }

// The name of the characteristic that message `m` reports as not made or
// removed at module end; "" for any other message.
std::string RefusedName(const Msg& m) {
  static const std::set<std::string> kFailedProperties = {"ByteOrder", "Type", "Keywords",
                                                          "BitMask", "Scaling"};
  static const std::regex keyword(R"re(^CHARACTERISTIC '(.*)': keyword)re");
  std::smatch match;
  switch (m.number) {
    case 8421:
      return m.text2 == "No variable created." && std::regex_search(m.text1, match, keyword)
                 ? match[1].str()
                 : "";
    case 8424:
    case 8425:
    case 8426:
    case 8431:
    case 8456:
      return m.text1;
    case 8430:
      return m.text1 == "CHARACTERISTIC" ? m.text2 : "";
    case 8433:
    case 8443:
    case 8447:
    case 8448:
    case 8449:
    case 8450:
    case 8451:
    case 8510:
      return m.text1;
    case 8436:
    case 8454:
      return m.number == 8454 || kFailedProperties.count(m.text2) != 0 ? LabelName(m.text1) : "";
    case 8439:
      return m.text2 == "Keywords" ? m.text1 : "";
    case 8440:
    case 8441:
      return m.text2 == "ByteOrder" || m.text2 == "Deposit" || m.text2 == "Reference to shared axis"
                 ? m.text1
                 : "";
    case 8550:
    case 8554:
      return m.text1.find("CHARACTERISTIC") != std::string::npos ||
                     m.text1.find("Symbol object") == 0
                 ? m.text2
                 : "";
    default:
      return "";
  }
}

// The characteristics reported as not made: the messages of one
// characteristic follow each other, so each run of one name counts once.
int ReportedCount() {
  int count = 0;
  std::string last;
  for (const Msg& m : a2ltest::Messages()) {
    if (m.number == 8421 && m.text2 == "The keyword is ignored.") continue;
    const std::string name = RefusedName(m);
    if (!name.empty() && name != last) ++count;
    last = name;
  }
  return count;
}

// The components of `variable` that its typedef has come in the typedef's
// order.
void ExpectLayoutOrder(DDHandle variable, const std::string& name) {
  DDHandle type = kDDNoHandle;
  ASSERT_EQ(QVCDDObject(variable).ReadDDHandleFromDDK("Type", &type), DD_OK) << name;
  const QVCDDObject typedef_parts = QVCDDObject(type).GetChildByPath("Components", 1);
  const QVCDDObject parts = QVCDDObject(variable).GetChildByPath("Components", 1);
  std::vector<std::string> in_variable;
  for (const std::string& part : ChildNames(parts.GetHandle()))
    if (typedef_parts.GetChildByPath(part.c_str(), 1).IsValid()) in_variable.push_back(part);
  // A shared axis has no component of its own: its typedef part is left out.
  std::vector<std::string> in_typedef;
  for (const std::string& part : ChildNames(typedef_parts.GetHandle()))
    if (parts.GetChildByPath(part.c_str(), 1).IsValid()) in_typedef.push_back(part);
  EXPECT_EQ(in_variable, in_typedef) << name;
}

// A characteristic that stays: typed by its layout, scaled, its components
// in layout order and its value block's references set.
void ExpectCompleted(DDHandle variable, DDHandle block, const std::string& name, bool structure) {
  const std::string type = RefName(variable, "Type");
  EXPECT_NE(type, "STRUCT_DUMMY") << name;
  EXPECT_NE(type, "Float64_Dummy") << name;
  if (!structure) {
    EXPECT_NE(RefName(variable, "Scaling"), "<absent>") << name;
    return;
  }
  EXPECT_NE(RefName(Component(variable, "FNC_VALUES"), "Scaling"), "<absent>") << name;
  ExpectLayoutOrder(variable, name);
  // Every block variable refers to its component, a shared axis or a
  // source signal.
  const QVCDDObject value_block(block);
  for (std::uint32_t i = 0; i < value_block.GetNumOfChildren(); ++i)
    EXPECT_NE(RefName(value_block.GetChildbyIdx(i).GetHandle(), "VariableRef"), "<absent>") << name;
}

TEST_F(CharacteristicsTest, EveryCorpusCharacteristicIsCompletedOrReported) {
  int imported = 0;
  for (const auto& [file, expected] : a2ltest::CorpusCountsWithIncludes("CHARACTERISTIC")) {
    SCOPED_TRACE(file);
    ASSERT_EQ(QvDDNew(), DD_OK);
    QvDDClearMessages();
    a2ltest::Parameters p;
    p.File8(CorpusPath(file));
    if (RunImport(p.count(), p.data()) != 1) continue;  // rolled back: checked elsewhere
    int made = 0;
    const auto variables = ByName(DDKind::Variable);
    const auto symbols = ByName(DDKind::Symbol);
    for (const auto& [name, block] : ByName(DDKind::Block)) {
      const std::int32_t type = Int32(block, "BlockType");
      if (type < 203 || type > 207) continue;
      ++made;
      const bool structure = type == 206 || type == 207;
      ASSERT_EQ(variables.count(name), 1u) << name;
      ExpectCompleted(variables.at(name), block, name, structure);
      if (structure) {
        EXPECT_EQ(symbols.count(name), 1u) << name;
      }
    }
    EXPECT_EQ(made + ReportedCount(), expected);
    EXPECT_THAT(QvDDDumpText(), Not(HasSubstr("_###_")));
    imported += expected;
  }
  EXPECT_GT(imported, 20);
}

}  // namespace
}  // namespace chartest
