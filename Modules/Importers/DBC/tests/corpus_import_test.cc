// Every DBC file of the shared corpus imports end to end through the real
// parser: with result 1 or 2, or with the failure the file deserves (listed
// below with its reason), and an import creates exactly one message variable
// per importable message and one component per importable signal.
#include <filesystem>
#include <map>
#include <set>

#include "dbc/dbcparse.h"
#include "dbc_test_support.h"

namespace dbctest {
namespace {

using namespace qvddapi;

// Files whose import fails: the message that names the cause, and why.
struct ExpectedFailure {
  int number;
  const char* reason;
};
const std::map<std::string, ExpectedFailure> kExpectedFailures = {
    {"canmatrix__from_sym_test.dbc",
     {8341, "two messages with the extended identifier 0x8D0000F7 (lines 108 and 117)"}},
    {"canmatrix__j1939.dbc",
     {8325,
      "signal names cut to 32 characters by the exporting tool collide within one message "
      "(e.g. Differential_Lock_State___Front_ in 2163213824)"}},
};

// What the file holds for the import, counted through the parser itself:
// messages not marked "do not import" with an identifier met the first time,
// and their signals of at most 32 bits that are not multiplexed.
struct FileCounts {
  std::size_t messages = 0;
  std::size_t signals = 0;
};

FileCounts* g_counts = nullptr;
std::set<std::uint32_t>* g_ids = nullptr;
bool g_counting = false;

bool CountMessage(const DBCMessageRecord* r) {
  g_counting = r->kind != kDBCMessageNoImport && g_ids->insert(r->identifier).second;
  if (g_counting) ++g_counts->messages;
  return true;
}

bool CountSignal(const DBCSignalRecord* r) {
  if (g_counting && r->bitCount <= 32 && r->multiplexIndicator <= 0) ++g_counts->signals;
  return true;
}

FileCounts CountFile(const std::string& path) {
  FileCounts counts;
  std::set<std::uint32_t> ids;
  g_counts = &counts;
  g_ids = &ids;
  DBCCallbacks table{};
  table.message = &CountMessage;
  table.signal = &CountSignal;
  SetCallbacks(table);
  (void)DBCParse(path.c_str(), nullptr);
  return counts;
}

// Message variables (children of the node groups) and their components.
FileCounts CountImported(const QVCDDObject& variables) {
  FileCounts counts;
  for (std::uint32_t n = 0; n < variables.GetNumOfChildren(); ++n) {
    QVCDDObject node = variables.GetChildbyIdx(n);
    for (std::uint32_t m = 0; m < node.GetNumOfChildren(); ++m) {
      QVCDDObject message = node.GetChildbyIdx(m);
      if (message.GetKind() != DDKind::Variable) continue;
      ++counts.messages;
      counts.signals += message.GetChildByPath("Components", 1).GetNumOfChildren();
    }
  }
  return counts;
}

std::vector<std::string> CorpusFiles() {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(QV_CORPUS_DIR "/dbc")) {
    std::string ext = entry.path().extension().string();
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".dbc") files.push_back(entry.path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

class CorpusImportTest : public DbcImportTest {};

TEST_F(CorpusImportTest, EveryFileImportsWithTheCountsOfTheFile) {
  std::vector<std::string> files = CorpusFiles();
  ASSERT_FALSE(files.empty());
  for (const std::string& path : files) {
    std::string name = std::filesystem::path(path).filename().string();
    SCOPED_TRACE(name);
    ASSERT_EQ(QvDDNew(), DD_OK);
    QvDDClearMessages();
    std::string before = QvDDDumpText();
    int result = ImportFile(path);
    auto failure = kExpectedFailures.find(name);
    if (failure != kExpectedFailures.end()) {
      EXPECT_EQ(result, 0) << failure->second.reason;
      EXPECT_FALSE(MessagesNumbered(failure->second.number).empty()) << failure->second.reason;
      EXPECT_EQ(MessagesNumbered(8338).size(), 1u);
      EXPECT_EQ(QvDDDumpText(), before) << "a failed import leaves nothing";
      continue;
    }
    EXPECT_THAT(result, ::testing::AnyOf(1, 2));
    if (result == 0) {
      for (const Msg& m : Messages())
        if (m.type == 1) ADD_FAILURE() << m;
      continue;
    }
    FileCounts expected = CountFile(path);
    FileCounts imported = CountImported(Sub("Module/Variables", name));
    EXPECT_EQ(imported.messages, expected.messages);
    EXPECT_EQ(imported.signals, expected.signals);
  }
}

}  // namespace
}  // namespace dbctest
