// Every RECORD_LAYOUT of the shared corpus files that import becomes a
// structure typedef whose components follow the positions in the file, or is
// named in a message that says why not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "a2l_test_support.h"
#include "qvddapi/qvddapi.h"
#include "src/import_run.h"

using namespace qvddapi;
using namespace a2ltest;

namespace {

struct FileLayout {
  std::string name;
  // Each part is reduced by Kind, for example NO_AXIS_PTS_Y to NO_AXIS_PTS.
  std::vector<std::string> parts;  // part keywords in position order, axis letter dropped
};

// The file's words, comments left out.
std::vector<std::string> Words(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string clean;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "/*") == 0) {
      const std::size_t end = text.find("*/", i + 2);
      // Setting i to end + 1 puts it on the closing '/', and the loop's ++i steps past it.
      i = end == std::string::npos ? text.size() : end + 1;
      clean += ' ';
    } else if (text.compare(i, 2, "//") == 0) {
      while (i < text.size() && text[i] != '\n') ++i;
      clean += ' ';
    } else {
      clean += text[i];
    }
  }
  std::vector<std::string> words;
  std::istringstream stream(clean);
  for (std::string word; stream >> word;) words.push_back(word);
  return words;
}

// Strips the axis letter of a part keyword, and a "__n" suffix.
std::string Kind(std::string name) {
  // A cut at "__" comes first, so "AXIS_PTS_X__2" becomes "AXIS_PTS_X" and then "AXIS_PTS" after
  // the next step drops "_X".
  if (const std::size_t cut = name.find("__"); cut != std::string::npos) name.resize(cut);
  // Drops a trailing "_" plus one letter, so SRC_ADDR_Y gives SRC_ADDR.
  if (name.size() > 2 && name[name.size() - 2] == '_' && name != "FNC_VALUES")
    name.resize(name.size() - 2);
  return name;
}

// The RECORD_LAYOUTs of a file with their parts in position order.
std::vector<FileLayout> LayoutsOf(const std::string& path) {
  static const std::set<std::string> kParts = {"FNC_VALUES",    "AXIS_PTS_X",    "AXIS_PTS_Y",
                                               "NO_AXIS_PTS_X", "NO_AXIS_PTS_Y", "SRC_ADDR_X",
                                               "SRC_ADDR_Y",    "RESERVED"};
  const std::vector<std::string> w = Words(path);
  std::vector<FileLayout> layouts;
  for (std::size_t i = 0; i + 2 < w.size(); ++i) {
    if (w[i] != "/begin" || w[i + 1] != "RECORD_LAYOUT") continue;
    // The layout name is the word after RECORD_LAYOUT; parts are collected up to the next "/end".
    FileLayout layout{w[i + 2], {}};
    std::vector<std::pair<long, std::string>> positioned;
    for (i += 3; i + 1 < w.size() && w[i] != "/end"; ++i)
      if (kParts.count(w[i]) != 0) positioned.emplace_back(std::atol(w[i + 1].c_str()), Kind(w[i]));
    // A stable sort keeps file order among parts that share a position.
    std::stable_sort(positioned.begin(), positioned.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& part : positioned) layout.parts.push_back(part.second);
    layouts.push_back(layout);
  }
  return layouts;
}

std::vector<std::string> ComponentKinds(const QVCDDObject& type) {
  std::vector<std::string> kinds;
  // Component names are reduced with Kind too, so they compare with the file's part kinds.
  const QVCDDObject components = type.GetChildByPath("Components", 1);
  for (std::uint32_t i = 0; i < components.GetNumOfChildren(); ++i) {
    char* name = nullptr;
    if (components.GetChildbyIdx(i).GetName(&name) == DD_OK) kinds.push_back(Kind(name));
    DDAPIHeapFree(name);
  }
  return kinds;
}

// True when some message of the import names the layout.
bool Reported(const std::vector<Msg>& messages, const std::string& name) {
  // A match is an exact text1 or text2, or the name in single quotes inside text1.
  const std::string quoted = "'" + name + "'";
  for (const Msg& m : messages)
    if (m.text1 == name || m.text2 == name || m.text1.find(quoted) != std::string::npos)
      return true;
  return false;
}

class RecordLayoutCorpus : public DictionaryTest {};

TEST_F(RecordLayoutCorpus, EveryLayoutBecomesATypedefInPositionOrderOrIsReported) {
  int typedefs = 0, reported = 0;
  for (const std::string& file : CorpusStandAloneFiles()) {
    SCOPED_TRACE(file);
    ASSERT_EQ(QvDDNew(), DD_OK);
    QvDDClearMessages();
    const std::string path = std::string(QV_CORPUS_DIR) + "/a2l/" + file;
    Parameters p;
    p.File8(path);
    // A failed import is skipped, and its layouts are not checked.
    if (RunImport(p.count(), p.data()) != 1) continue;  // a failed import leaves nothing
    const std::vector<Msg> messages = Messages();
    const QVCDDObject subsystems = QVCDDObject(kDDRootHandle).GetChildByPath("Subsystems", 1);
    for (const FileLayout& layout : LayoutsOf(path)) {
      SCOPED_TRACE(layout.name);
      bool found = false;
      // Searches each subsystem's Typedefs until one holds the layout.
      for (std::uint32_t s = 0; s < subsystems.GetNumOfChildren() && !found; ++s) {
        const QVCDDObject group = subsystems.GetChildbyIdx(s).GetChildByPath("Module/Typedefs", 0);
        // The typedef is looked up under the layout name and then under the name with "__1"
        // appended.
        for (const std::string& name : {layout.name, layout.name + "__1"}) {
          const QVCDDObject type = group.GetChildByPath(name.c_str(), 1);
          std::int32_t base = 0;
          // A child that cannot be read, or whose BaseTypeEnum is not 12, is passed over.
          if (type.ReadInt32ScalarFromDDK("BaseTypeEnum", &base) != DD_OK || base != 12) continue;
          EXPECT_EQ(ComponentKinds(type), layout.parts);
          found = true;
          break;
        }
      }
      if (found)
        ++typedefs;
      else if (Reported(messages, layout.name))
        ++reported;
      else
        ADD_FAILURE() << "neither made nor reported";
    }
  }
  // Requires at least one typedef, so the test cannot pass on layouts that were all only reported.
  EXPECT_GT(typedefs, 0);
  // The counts are saved as test properties and printed for the run log.
  RecordProperty("typedefs", typedefs);
  RecordProperty("reported", reported);
  std::printf("record layouts: %d typedefs, %d reported\n", typedefs, reported);
}

}  // namespace
