#include "a2l_test_support.h"

#include <stdlib.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "qvddapi/qvddapi.h"
#include "qvddapi/qvddfault.h"
#include "src/parser_library.h"
#include "src/project_module_callbacks.h"
#include "src/project_record.h"
#include "src/run_state.h"

using namespace qvddapi;

namespace a2ltest {

void DictionaryTest::SetUp() {
  ASSERT_FALSE(temp_.path().empty());
  setenv("QUORVEL_REGISTRY", (temp_.path() + "/registry.reg").c_str(), 1);
  QvDDFaultClear();
  ASSERT_EQ(QvDDNew(), DD_OK);
  QvDDClearMessages();
  QvDDSetMessageCapacity(100000);
  SetParserLibraryNameForTest(nullptr);
}

void DictionaryTest::TearDown() {
  QvDDFaultClear();
  QvDDSetMessageCapacity(100000);
  SetParserLibraryNameForTest(nullptr);
}

std::string TwoModuleA2L() {
  return "ASAP2_VERSION 1 61\n"
         "/begin PROJECT Proj \"project\"\n"
         "  /begin MODULE Engine \"first module\"\n"
         "  /end MODULE\n"
         "  /begin MODULE Gearbox \"second module\"\n"
         "  /end MODULE\n"
         "/end PROJECT\n";
}

std::string TwoModuleA2LWithErrorInSecond() {
  return "ASAP2_VERSION 1 61\n"
         "/begin PROJECT Proj \"project\"\n"
         "  /begin MODULE Engine \"first module\"\n"
         "  /end MODULE\n"
         "  /begin MODULE Gearbox \"second module\"\n"
         "    /begin MEASUREMENT\n"
         "  /end MODULE\n"
         "/end PROJECT\n";
}

std::vector<std::string> CorpusStandAloneFiles() {
  std::vector<std::string> files;
  std::ifstream manifest(std::string(QV_CORPUS_DIR) + "/a2l/MANIFEST.tsv");
  std::string line;
  std::getline(manifest, line);  // header
  while (std::getline(manifest, line)) {
    std::istringstream row(line);
    std::string file, repo, path, commit, size, version;
    std::getline(row, file, '\t');
    for (std::string* field : {&repo, &path, &commit, &size, &version})
      std::getline(row, *field, '\t');
    if (!file.empty() && version != "none") files.push_back(file);
  }
  return files;
}

namespace {

std::vector<std::string> TabFields(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream row(line);
  for (std::string field; std::getline(row, field, '\t');) fields.push_back(field);
  return fields;
}

// `counts` of `file` and of the files it includes (followed 8 deep).
int WithIncludes(const std::map<std::string, int>& counts, const std::string& file, int depth) {
  const auto it = counts.find(file);
  int total = it == counts.end() ? 0 : it->second;
  if (depth > 8) return total;
  std::ifstream in(std::string(QV_CORPUS_DIR) + "/a2l/" + file);
  const std::string folder = file.substr(0, file.rfind('/') + 1);
  static const std::regex include(R"re(/include\s+"?([^"\s]+)"?)re");
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (std::regex_search(line, m, include))
      total += WithIncludes(counts, folder + m[1].str(), depth + 1);
  }
  return total;
}

}  // namespace

std::vector<std::pair<std::string, int>> CorpusCountsWithIncludes(const std::string& column) {
  std::ifstream manifest(std::string(QV_CORPUS_DIR) + "/a2l/MANIFEST.tsv");
  std::string line;
  std::getline(manifest, line);
  const std::vector<std::string> header = TabFields(line);
  std::size_t index = 0;
  while (index < header.size() && header[index] != column) ++index;
  std::map<std::string, int> counts;
  while (std::getline(manifest, line)) {
    const std::vector<std::string> fields = TabFields(line);
    if (index < fields.size() && !fields[index].empty())
      counts[fields[0]] = std::stoi(fields[index]);
  }
  std::vector<std::pair<std::string, int>> files;
  for (const std::string& file : CorpusStandAloneFiles())
    files.emplace_back(file, WithIncludes(counts, file, 0));
  return files;
}

std::uint32_t ChildHandle(std::uint32_t parent, const char* name) {
  return QVCDDObject(parent).GetChildByPath(name, 1).GetHandle();
}

namespace {
std::vector<std::string> ChildNames(const QVCDDObject& parent, DDKind kind) {
  std::vector<std::string> names;
  for (std::uint32_t i = 0; i < parent.GetNumOfChildren(); ++i) {
    QVCDDObject child = parent.GetChildbyIdx(i);
    if (kind != DDKind::Count && child.GetKind() != kind) continue;
    char* name = nullptr;
    if (child.GetName(&name) == DD_OK) names.push_back(name);
    DDAPIHeapFree(name);
  }
  return names;
}
}  // namespace

std::vector<std::string> SubsystemNames() {
  return ChildNames(QVCDDObject(kDDRootHandle).GetChildByPath("Subsystems", 1), DDKind::Count);
}

std::vector<std::string> ApplicationNames() {
  return ChildNames(QVCDDObject(kDDRootHandle), DDKind::Application);
}

namespace {
std::string Tree(const QVCDDObject& object) {
  std::string name;
  char* text = nullptr;
  if (object.GetName(&text) == DD_OK) name = text;
  DDAPIHeapFree(text);
  if (object.GetKind() != DDKind::BlockGroup) return name;
  std::string children;
  for (std::uint32_t i = 0; i < object.GetNumOfChildren(); ++i) {
    const QVCDDObject child = object.GetChildbyIdx(i);
    if (child.GetKind() == DDKind::Info) continue;
    children += (children.empty() ? "" : " ") + Tree(child);
  }
  return name + "{" + children + "}";
}
}  // namespace

int BeginProjectAndModule(const char* module_name) {
  RunState() = A2LRunState();
  ProjectRecord().Clear();
  SetText(ProjectRecord().file_name, "demo.a2l");
  Asap2Project project{};
  if (OnProject(&project) != 0) return 1;
  Asap2Module module{};
  SetText(module.name, module_name);
  return OnModule(&module);
}

std::vector<std::string> ViewTrees(std::uint32_t model_view) {
  const QVCDDObject view_group(model_view);
  std::vector<std::string> views;
  for (std::uint32_t i = 0; i < view_group.GetNumOfChildren(); ++i) {
    const QVCDDObject child = view_group.GetChildbyIdx(i);
    if (child.GetKind() == DDKind::BlockGroup) views.push_back(Tree(child));
  }
  return views;
}

}  // namespace a2ltest
