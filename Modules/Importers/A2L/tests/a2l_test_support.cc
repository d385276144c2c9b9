#include "a2l_test_support.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>

#include "qvddapi/qvddapi.h"
#include "qvddapi/qvddfault.h"
#include "src/parser_library.h"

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

}  // namespace a2ltest
