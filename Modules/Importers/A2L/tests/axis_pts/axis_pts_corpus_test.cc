// The corpus: every AXIS_PTS of a file that imports ends as a variable typed
// by its record layout, with the layout's components, keywords, scaling,
// width and value block variables, or is removed with the message that says
// why; no object named "_###_" remains.
#include <gmock/gmock.h>

#include <algorithm>

#include "characteristics_fixture.h"
#include "module_end_fixture.h"
#include "qvddapi/qvddhost.h"
#include "src/import_run.h"

using namespace qvddapi;
using ::testing::HasSubstr;
using ::testing::Not;

namespace axistest {
namespace {

using AxisPtsCorpusTest = chartest::CharacteristicsTest;

constexpr char kTableText[] = "Variable object corresponding to AXIS_PTS ";

// The name of the axis point table that message `m` reports as not made or
// removed; "" for any other message.
std::string RemovedName(const Msg& m) {
  const std::string none;
  switch (m.number) {
    case 8421: {
      const std::string prefix = "AXIS_PTS '";
      const std::size_t end = m.text1.find("': keyword");
      if (m.text2 != "No variable created." || m.text1.rfind(prefix, 0) != 0 || end == none.npos)
        return none;
      return m.text1.substr(prefix.size(), end - prefix.size());
    }
    case 8430:
      return m.text1 == "AXIS_PTS" ? m.text2 : none;
    case 8550:
    case 8551:
    case 8554:
      return m.text1 == kTableText ? m.text2 : none;
    case 8459:
    case 8462:
    case 8463:
    case 8464:
    case 8465:
      return m.text1;
    case 8510:
      return m.text2 == "AXIS_PTS" ? m.text1 : none;
    case 8461:  // "Address" leaves the table in place
      return m.text2 != "Address" ? m.text1 : none;
    default:
      return none;
  }
}

// The tables reported as not made or removed: the messages that remove one
// table follow each other, and any other message ends them (two MODULEs may
// have tables of the same name).
int RemovedCount() {
  int count = 0;
  std::string last;
  for (const Msg& m : a2ltest::Messages()) {
    const std::string name = RemovedName(m);
    if (!name.empty() && name != last) ++count;
    last = name;
  }
  return count;
}

// The completion of one kept table; "" when complete, else what is missing.
std::string Incomplete(DDHandle variable, DDHandle block) {
  const std::string type = chartest::RefName(variable, "Type");
  if (type == "STRUCT_DUMMY" || type == "<absent>") return "layout type";
  const DDHandle components = Child(variable, "Components");
  const std::vector<std::string> names = ChildNames(components);
  if (names.empty()) return "components";
  DDHandle layout_type = kDDNoHandle;
  (void)QVCDDObject(variable).ReadDDHandleFromDDK("Type", &layout_type);
  // The components in the layout's order: its parts that the table has.
  std::vector<std::string> in_layout_order;
  for (const std::string& part : ChildNames(Child(layout_type, "Components")))
    if (std::find(names.begin(), names.end(), part) != names.end()) in_layout_order.push_back(part);
  if (in_layout_order != names) return "layout order";
  for (const std::string& name : names) {
    const DDHandle component = Child(components, name.c_str());
    const std::vector<std::string> keywords = Strings(component, "Keywords");
    if (keywords.empty()) return name + " keywords";
    if (Child(block, name.c_str()) == kDDNoHandle) return name + " block variable";
  }
  const DDHandle axis = Child(components, "AXIS_PTS_X");
  if (chartest::RefName(axis, "Scaling") == "<absent>") return "scaling";
  std::uint32_t width = 0;
  if (QVCDDObject(axis).ReadUInt32ScalarFromDDK("Width", &width) != DD_OK || width < 1)
    return "width";
  return "";
}

TEST_F(AxisPtsCorpusTest, EveryCorpusTableIsCompletedOrRemoved) {
  int tables = 0;
  int with_signal = 0;
  for (const auto& [file, expected] : a2ltest::CorpusCountsWithIncludes("AXIS_PTS")) {
    if (expected == 0) continue;
    SCOPED_TRACE(file);
    ASSERT_EQ(QvDDNew(), DD_OK);
    QvDDClearMessages();
    a2ltest::Parameters p;
    p.File8(std::string(QV_CORPUS_DIR) + "/a2l/" + file);
    if (RunImport(p.count(), p.data()) != 1) continue;  // rolled back: checked elsewhere
    const auto variables = chartest::ByName(DDKind::Variable);
    int made = 0;
    for (const auto& [name, block] : chartest::ByName(DDKind::Block)) {
      if (scaltest::Int32(block, "BlockType") != 209) continue;
      ++made;
      ASSERT_EQ(variables.count(name), 1u) << name;
      EXPECT_EQ(Incomplete(variables.at(name), block), "") << name;
      if (Child(block, "SourceSignal") != kDDNoHandle) ++with_signal;
    }
    EXPECT_EQ(made + RemovedCount(), expected);
    EXPECT_THAT(QvDDDumpText(), Not(HasSubstr("_###_")));
    tables += expected;
  }
  EXPECT_GT(tables, 100);
  EXPECT_GT(with_signal, 0);
}

}  // namespace
}  // namespace axistest
