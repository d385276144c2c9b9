// Helpers of the A2L import tests: a fresh dictionary per test with a private
// registry, A2L texts and lookups of the objects an import made. The messages,
// temporary folders and parameter records come from importer_test_support.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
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

// The handle of the child `name` of `parent`, kDDNoHandle when absent.
std::uint32_t ChildHandle(std::uint32_t parent, const char* name);
// Names of the children of the root's "Subsystems" container.
std::vector<std::string> SubsystemNames();
// Names of the root's applications.
std::vector<std::string> ApplicationNames();

}  // namespace a2ltest
