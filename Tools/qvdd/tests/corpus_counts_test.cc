// Every stand-alone file of the shared corpus (the A2L files with a PROJECT,
// every DBC) imported through the host's importer loading and parameter
// records into a fresh dictionary: the result, the numbers of variables,
// scalings, typedefs and views against the file's own counts less the
// objects the run reports as not created, no object left with a "_###_"
// name, and the same tree after saving and reopening.
//
// What counts (docs/end-to-end.md):
//   A2L  variables: Variable objects directly in a module's "Variables" group
//                   (not the components of a CURVE or MAP); expected
//                   MEASUREMENT + CHARACTERISTIC + AXIS_PTS.
//        scalings:  Scaling objects; expected COMPU_METHOD + one
//                   NO_COMPU_METHOD per MODULE.
//        typedefs:  Typedef objects directly in a "Typedefs" group (not the
//                   components of a layout's typedef); expected
//                   RECORD_LAYOUT + the ten base typedefs per MODULE.
//        views:     distinct names of the block groups below a model view
//                   that hold a "GroupInfo" (a view copied into each view
//                   that contains it counts once); expected FUNCTION + GROUP.
//   DBC  variables: every Variable (messages and their signal components);
//                   expected BO_ lines + SG_ lines.
//        scalings:  Scaling objects; expected SG_ lines.
//        typedefs:  Typedef objects; expected the nine standard typedefs.
//        views:     the message block groups (model view / node / message);
//                   expected BO_ lines.
// The numbers of the manifests count "/begin KEYWORD" (A2L, with the files a
// file includes) and "BO_"/"SG_" lines (DBC); MODULE blocks are counted here
// the same way. An object the run reports as not created is taken off its
// kind's expectation once, however many of its messages say so.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "corpus_manifest.h"
#include "dictionary_view.h"
#include "importer_set.h"
#include "plugin_parameters.h"
#include "qvddapi/qvddfault.h"
#include "qvddapi/qvddhost.h"

namespace qvdd_cli {
namespace {

namespace fs = std::filesystem;
using qvddapi::DDHandle;

enum Kind { kVariables, kScalings, kTypedefs, kViews, kKinds };
constexpr const char* kKindNames[kKinds] = {"variables", "scalings", "typedefs", "views"};
using Counts = std::array<int, kKinds>;

struct CorpusFile {
  std::string path;  // relative to the corpus folder
  Counts expected{};
  // Number of the message that gives the reason of a failed import, 0 when
  // the import succeeds.
  int failure = 0;
};
void PrintTo(const CorpusFile& file, std::ostream* out) { *out << file.path; }

// DBC files that the importer refuses on purpose, with the message that says
// why: two messages of one identifier, and signals whose names (cut to 32
// characters by the tool that wrote the file) repeat within a message.
const std::map<std::string, int> kDbcFailures = {
    {"canmatrix__from_sym_test.dbc", 8341},
    {"canmatrix__j1939.dbc", 8325},
};

int Field(const importertest::ManifestRow& row, const char* column) {
  const auto it = row.find(column);
  return it == row.end() || it->second.empty() ? 0 : std::stoi(it->second);
}

// Number of "/begin MODULE" (any blanks between) in the file at `path`.
int ModuleBlocks(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();
  int count = 0;
  for (std::size_t at = text.find("/begin"); at != std::string::npos;
       at = text.find("/begin", at + 6)) {
    std::size_t p = at + 6;
    const std::size_t blanks = p;
    while (p < text.size() && std::isspace(static_cast<unsigned char>(text[p]))) ++p;
    const bool word_ends =
        p + 6 >= text.size() ||
        !(std::isalnum(static_cast<unsigned char>(text[p + 6])) || text[p + 6] == '_');
    if (p > blanks && text.compare(p, 6, "MODULE") == 0 && word_ends) ++count;
  }
  return count;
}

std::vector<CorpusFile> A2LFiles() {
  std::map<std::string, importertest::ManifestRow> rows;
  for (auto& row : importertest::ManifestRows("a2l")) rows[row["local_file"]] = row;
  std::vector<CorpusFile> files;
  for (const std::string& file : importertest::A2LStandAloneFiles()) {
    const std::vector<std::string> parts = importertest::A2LFileWithIncludes(file);
    const auto sum = [&](const char* column) {
      int total = 0;
      for (const std::string& part : parts) {
        const auto it = rows.find(part);
        if (it != rows.end()) total += Field(it->second, column);
      }
      return total;
    };
    int modules = 0;
    for (const std::string& part : parts)
      modules += ModuleBlocks(importertest::CorpusDir() + "/a2l/" + part);
    CorpusFile entry{"a2l/" + file, {}, 0};
    entry.expected[kVariables] = sum("MEASUREMENT") + sum("CHARACTERISTIC") + sum("AXIS_PTS");
    entry.expected[kScalings] = sum("COMPU_METHOD") + modules;
    entry.expected[kTypedefs] = sum("RECORD_LAYOUT") + 10 * modules;
    entry.expected[kViews] = sum("FUNCTION") + sum("GROUP");
    files.push_back(entry);
  }
  return files;
}

std::vector<CorpusFile> DbcFiles() {
  std::vector<CorpusFile> files;
  for (const auto& row : importertest::ManifestRows("dbc")) {
    const std::string name = row.at("local_name");
    const int messages = Field(row, "BO_lines");
    const int signals = Field(row, "SG_lines");
    const auto failure = kDbcFailures.find(name);
    files.push_back({"dbc/" + name,
                     {messages + signals, signals, 9, messages},
                     failure == kDbcFailures.end() ? 0 : failure->second});
  }
  return files;
}

std::vector<CorpusFile> AllFiles() {
  std::vector<CorpusFile> files = A2LFiles();
  for (CorpusFile& file : DbcFiles()) files.push_back(file);
  return files;
}

// The objects a run reports as not created, by kind, each once: an A2L
// object by its MODULE and name (8592 begins a PROJECT or MODULE), a DBC
// message or signal by its message (one each).
class Refusals {
 public:
  void Add(const qvddapi::QvDDMessage& m) {
    const std::string& t1 = m.text1;
    const std::string& t2 = m.text2;
    ++index_;
    switch (m.number) {
      case 8592:
        ++scope_;
        break;
      case 8421:  // "KEYWORD 'name': keyword ..." with the reason
        if (t2 == "No variable created.") Insert(kVariables, QuotedName(t1));
        if (t2 == "No typedef created.") Insert(kTypedefs, QuotedName(t1));
        break;
      case 8426:  // a characteristic without the axes its type needs
      case 8431:  // a characteristic with more axes than its type allows
      case 8425:  // an axis description that could not be stored
        Insert(kVariables, t1);
        break;
      case 8440:  // an axis setting of a characteristic that failed; a width
      case 8441:  // of 0 or less is only reported
      case 8442:
        if (t2 != "Width") Insert(kVariables, Owner(t1));
        break;
      case 8436:  // at module end: a property without which the entry fails
        if (t2 == "Scaling" || t2 == "ByteOrder" || t2 == "Type") Insert(kVariables, Owner(t1));
        break;
      // Module end of a characteristic or an axis point table: no
      // conversion, no record layout, no widths, no shared axis, no DEPOSIT
      // under a module deposit DIFFERENCE, a required property or component.
      case 8433:
      case 8443:
      case 8448:
      case 8449:
      case 8450:
      case 8451:
      case 8454:
      case 8459:
      case 8461:
      case 8462:
      case 8463:
      case 8464:
      case 8465:
      case 8554:
      // A measurement's required property, or its conversion, at module end.
      case 8467:
      case 8468:
        Insert(kVariables, Owner(t1));
        break;
      case 8430:  // the name is taken: keyword, name
        if (t1 == "MEASUREMENT" || t1 == "CHARACTERISTIC" || t1 == "AXIS_PTS")
          Insert(kVariables, t2);
        if (t1 == "COMPU_METHOD") Insert(kScalings, t2);
        if (t1 == "RECORD_LAYOUT") Insert(kTypedefs, t2);
        if (t1 == "FUNCTION" || t1 == "GROUP") Insert(kViews, t2);
        break;
      case 8487:  // record layout positions not a run
      case 8488:  // a negative position
        Insert(kTypedefs, t1);
        break;
      case 8541:  // a view that could not be placed
        Insert(kViews, t1);
        break;
      case 8332:  // DBC: signal of more than 32 bits
      case 8333:  // multiplexed signal
      case 8343:  // signal of a skipped message
        Insert(kVariables, "#" + std::to_string(index_));
        Insert(kScalings, "#" + std::to_string(index_));
        break;
      case 8342:  // DBC: message of a kind not imported
        Insert(kVariables, "#" + std::to_string(index_));
        Insert(kViews, "#" + std::to_string(index_));
        break;
      default:
        break;
    }
  }
  int Count(Kind kind) const { return static_cast<int>(names_[kind].size()); }

 private:
  // "name->component" -> name
  static std::string Owner(const std::string& label) { return label.substr(0, label.find("->")); }
  // "KEYWORD 'name'..." -> name
  static std::string QuotedName(const std::string& text) {
    const auto open = text.find('\'');
    const auto close = open == std::string::npos ? open : text.find('\'', open + 1);
    return close == std::string::npos ? text : text.substr(open + 1, close - open - 1);
  }
  void Insert(Kind kind, const std::string& name) {
    names_[kind].insert(std::to_string(scope_) + "/" + name);
  }
  int scope_ = 0;
  int index_ = 0;
  std::set<std::string> names_[kKinds];
};

// Counts of the dictionary as the header comment defines them, and the
// names that still carry the drop mark.
struct TreeCounts {
  Counts counts{};
  std::vector<std::string> marked;
};

// `subsystem`: the name of the subsystem above `handle` ("" outside one).
void Walk(DDHandle handle, const std::string& parent_kind, std::string subsystem,
          int model_view_depth, bool dbc, std::set<std::string>* views, TreeCounts* out) {
  const std::string kind = ObjectKindName(handle);
  const std::string name = ObjectName(handle);
  if (name.find("_###_") != std::string::npos) out->marked.push_back(name);
  if (kind == "Variable" && (dbc || parent_kind == "VariableGroup")) ++out->counts[kVariables];
  if (kind == "Scaling") ++out->counts[kScalings];
  if (kind == "Typedef" && (dbc || parent_kind == "TypedefGroup")) ++out->counts[kTypedefs];
  const std::vector<DDHandle> children = ObjectChildren(handle);
  if (kind == "BlockGroup" && model_view_depth > 0) {
    if (dbc && model_view_depth == 2) ++out->counts[kViews];
    if (!dbc)
      for (DDHandle child : children)
        if (ObjectKindName(child) == "Info" && ObjectName(child) == "GroupInfo")
          views->insert(subsystem + "/" + name);
  }
  int depth = 0;
  if (kind == "BlockGroup" && name == "ModelView" && parent_kind == "Subsystem")
    depth = 1;
  else if (model_view_depth > 0)
    depth = model_view_depth + 1;
  if (kind == "Subsystem") subsystem = name;
  for (DDHandle child : children) Walk(child, kind, subsystem, depth, dbc, views, out);
}

TreeCounts CountTree(bool dbc) {
  TreeCounts out;
  std::set<std::string> views;
  Walk(qvddapi::kDDRootHandle, "", "", 0, dbc, &views, &out);
  if (!dbc) out.counts[kViews] = static_cast<int>(views.size());
  return out;
}

class CorpusCounts : public ::testing::TestWithParam<CorpusFile> {
 protected:
  static void SetUpTestSuite() {
    folder_ = new fs::path(fs::temp_directory_path() /
                           ("qvdd_corpus_counts_" + std::to_string(getpid())));
    fs::create_directories(*folder_);
    setenv("QUORVEL_REGISTRY", (*folder_ / "registry.reg").c_str(), 1);
    importers_ = new ImporterSet();
  }
  static void TearDownTestSuite() {
    delete importers_;
    std::error_code ignored;
    fs::remove_all(*folder_, ignored);
    delete folder_;
  }

  static ImporterSet* importers_;
  static fs::path* folder_;
};
ImporterSet* CorpusCounts::importers_ = nullptr;
fs::path* CorpusCounts::folder_ = nullptr;

TEST_P(CorpusCounts, ImportGivesTheFilesOwnCounts) {
  const CorpusFile& file = GetParam();
  const std::string path = importertest::CorpusDir() + "/" + file.path;
  if (!fs::exists(path)) GTEST_SKIP() << path << " is not in the corpus";
  std::string problem;
  const Importer* importer = importers_->ForExtension(FileExtension(path), &problem);
  ASSERT_NE(importer, nullptr) << problem;

  qvddapi::QvDDFaultClear();
  ASSERT_EQ(qvddapi::QvDDNew(), qvddapi::DD_OK);
  qvddapi::QvDDClearMessages();
  qvddapi::QvDDSetMessageCapacity(1000000);
  const std::string empty = qvddapi::QvDDDumpText();
  PluginParameters parameters;
  parameters.AddText("file", path);
  (void)parameters.AddOutputBuffer("ApplicationName", qvddapi::kDDMaxNameLength + 1);
  const int result = importer->entry(parameters.count(), parameters.data());

  Refusals refusals;
  std::multiset<int> errors, numbers;
  for (std::uint32_t i = 0; i < qvddapi::QvDDMessageCount(); ++i) {
    qvddapi::QvDDMessage m;
    ASSERT_TRUE(qvddapi::QvDDGetMessage(i, &m));
    refusals.Add(m);
    numbers.insert(m.number);
    if (m.type == qvddapi::DDMsgError) errors.insert(m.number);
  }
  EXPECT_EQ(qvddapi::QvDDMessageDropped(), 0u);

  if (file.failure != 0) {
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(errors.empty()) << "a failed import without an error";
    EXPECT_GT(numbers.count(file.failure), 0u) << "the run fails without " << file.failure;
    EXPECT_EQ(qvddapi::QvDDDumpText(), empty) << "a failed import left objects behind";
    qvddapi::QvDDClose();
    return;
  }
  ASSERT_TRUE(result == 1 || result == 2) << "result " << result;
  EXPECT_TRUE(errors.empty()) << "an imported file reported error " << *errors.begin();

  const bool dbc = file.path.rfind("dbc/", 0) == 0;
  const TreeCounts tree = CountTree(dbc);
  for (int kind = 0; kind < kKinds; ++kind) {
    SCOPED_TRACE(kKindNames[kind]);
    const int refused = refusals.Count(static_cast<Kind>(kind));
    EXPECT_EQ(tree.counts[kind], file.expected[kind] - refused)
        << "the file holds " << file.expected[kind] << ", the run reports " << refused
        << " as not created";
  }
  EXPECT_TRUE(tree.marked.empty()) << "left with the drop mark: " << tree.marked.front();

  // Saved and opened again, the dictionary holds the same tree.
  const std::string imported = qvddapi::QvDDDumpText();
  const std::string saved = (*folder_ / "saved.qvdd").string();
  ASSERT_EQ(qvddapi::QvDDSave(saved.c_str()), qvddapi::DD_OK) << qvddapi::QvDDLastError();
  qvddapi::QvDDClose();
  ASSERT_EQ(qvddapi::QvDDOpen(saved.c_str()), qvddapi::DD_OK) << qvddapi::QvDDLastError();
  EXPECT_EQ(qvddapi::QvDDDumpText(), imported);
  qvddapi::QvDDClose();
  fs::remove(saved);
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusCounts, ::testing::ValuesIn(AllFiles()),
                         [](const ::testing::TestParamInfo<CorpusFile>& info) {
                           std::string name = fs::path(info.param.path).filename().string();
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
}  // namespace qvdd_cli
