/*
 * Implements the A2L test helpers on the in-memory dictionary: fixture setup and teardown, sample
 * A2L texts, corpus lookups, and listings of object names and view trees. BeginProjectAndModule
 * drives the callbacks directly. It resets the shared run state and project record first, because
 * both are statics that outlive a single import. ImportWithFaultOn runs an import while one named
 * dictionary call fails.
 */
#include "a2l_test_support.h"

#include <stdlib.h>

#include "corpus_manifest.h"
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
  // Points registry reads at a file in this test's temp folder; the last argument 1 replaces any
  // earlier value.
  setenv("QUORVEL_REGISTRY", (temp_.path() + "/registry.reg").c_str(), 1);
  QvDDFaultClear();
  ASSERT_EQ(QvDDNew(), DD_OK);
  QvDDClearMessages();
  // A large capacity keeps capacity limits out of tests that do not lower it; TearDown restores it
  // for those that do.
  QvDDSetMessageCapacity(100000);
  // Null restores the default library name, undoing any override left by an earlier test.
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

// The MEASUREMENT block in Gearbox has no parameters and no end, so parsing fails only after the
// Engine MODULE is complete.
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

std::vector<std::string> CorpusStandAloneFiles() { return importertest::A2LStandAloneFiles(); }

std::vector<std::pair<std::string, int>> CorpusCountsWithIncludes(const std::string& column) {
  return importertest::A2LCountsWithIncludes(column);
}

std::uint32_t ChildHandle(std::uint32_t parent, const char* name) {
  return QVCDDObject(parent).GetChildByPath(name, 1).GetHandle();
}

namespace {
// DDKind::Count stands for any kind, and every child is then listed.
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
// Recursive: any object other than a block group gives its bare name, and a block group gives
// name{children} with info children skipped. For example, group V holding R and group G with C
// gives "V{R G{C}}".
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
  // Both objects are statics that keep values from earlier tests and imports, so they are reset
  // here.
  RunState() = A2LRunState();
  ProjectRecord().Clear();
  SetText(ProjectRecord().file_name, "demo.a2l");
  Asap2Project project{};
  // A nonzero PROJECT result stops before any MODULE is begun and returns 1.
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
    // Only the block-group children of the model view are listed, each as a tree.
    if (child.GetKind() == DDKind::BlockGroup) views.push_back(Tree(child));
  }
  return views;
}

int ImportWithFaultOn(const char* op, const char* object, const std::function<int()>& import) {
  // A new, empty dictionary on each call keeps earlier imports out of the result; EXPECT rather
  // than ASSERT lets the helper still return a value.
  EXPECT_EQ(QvDDNew(), DD_OK);
  QvDDClearMessages();
  QvDDFaultClear();
  // Every call `op` on `object` fails with DD_ERR_OUT_OF_MEMORY until the fault is cleared after
  // the import.
  QvDDFaultInjectByName(op, object, DD_ERR_OUT_OF_MEMORY);
  const int result = import();
  // Fails the test when the import never reached the faulted call.
  EXPECT_GE(QvDDFaultsFired(), 1u);
  QvDDFaultClear();
  return result;
}

}  // namespace a2ltest
