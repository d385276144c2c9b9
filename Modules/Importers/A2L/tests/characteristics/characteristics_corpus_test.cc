// The corpus: every CHARACTERISTIC of a file that imports becomes a variable
// with its value block (a CURVE or MAP also its symbol) and a placeholder
// type, or is reported with the message that says why not; no dropped object
// named with "_###_" remains.
#include <gmock/gmock.h>

#include <map>
#include <regex>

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

// The name of the characteristic that message `m` reports as not made; ""
// for any other message.
std::string RefusedName(const Msg& m) {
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

TEST_F(CharacteristicsTest, EveryCorpusCharacteristicIsMadeOrReported) {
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
      EXPECT_EQ(RefName(variables.at(name), "Type"), structure ? "STRUCT_DUMMY" : "Float64_Dummy")
          << name;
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
