// Helpers of the A2L import tests: a fresh dictionary per test with a private
// registry, A2L texts and lookups of the objects an import made. The messages,
// temporary folders and parameter records come from importer_test_support.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "importer_test_support.h"
#include "qvddapi/qvddhost.h"

namespace a2ltest {

// The shared helpers, under the names the tests use.
using importertest::MessageNumbers;
using importertest::Messages;
using importertest::MessagesNumbered;
using importertest::Msg;
using importertest::Parameters;
using importertest::TempDir;

// A fresh in-memory dictionary, an empty message stack, no faults and a
// private registry file for each test.
class DictionaryTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  TempDir temp_;
};

// A2L texts used by several tests.
std::string TwoModuleA2L();
std::string TwoModuleA2LWithErrorInSecond();

// The corpus A2L files (MANIFEST.tsv) that have an ASAP2 version, relative to
// QV_CORPUS_DIR/a2l; the others are include targets.
std::vector<std::string> CorpusStandAloneFiles();
// The same files, each with the manifest's count in `column` (a column name of
// MANIFEST.tsv such as "MEASUREMENT") over the file and the files it includes:
// the manifest counts each file on its own.
std::vector<std::pair<std::string, int>> CorpusCountsWithIncludes(const std::string& column);

// The handle of the child `name` of `parent`, kDDNoHandle when absent.
std::uint32_t ChildHandle(std::uint32_t parent, const char* name);
// Names of the children of the root's "Subsystems" container.
std::vector<std::string> SubsystemNames();
// Names of the root's applications.
std::vector<std::string> ApplicationNames();

// Starts a PROJECT and the MODULE `module_name` through their callbacks, as
// the parser does at their "/begin", with a fresh run state and project
// record ("demo.a2l"). Returns the MODULE callback's result.
int BeginProjectAndModule(const char* module_name);

// Runs `import` in a new, empty dictionary while every call `op` on an object
// named `object` fails (out of memory), checks that the fault fired, and
// returns the import's result with the fault cleared again.
int ImportWithFaultOn(const char* op, const char* object, const std::function<int()>& import);

// The views (block groups) in the model view `model_view`, each as
// "name{child child}" with its nested block groups and block references;
// info objects and blocks are left out.
std::vector<std::string> ViewTrees(std::uint32_t model_view);

}  // namespace a2ltest
