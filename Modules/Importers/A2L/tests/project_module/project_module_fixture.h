// A fresh dictionary, an empty message stack, no faults and a private
// registry for each test, with helpers to write A2L files, run imports and
// read what they made.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "importer_test_support.h"
#include "qvddapi/qvddapi.h"

namespace pmtest {

// A message as (type, number, text1, text2), shared with the other suites.
using importertest::Msg;

class ProjectModuleTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes `text` to <temporary folder>/<name>; returns the full path.
  std::string Write(const std::string& name, const std::string& text) const;
  // Runs the import of `path` with "mode" `mode` (no "mode" record when
  // `mode` is kNoMode). Returns the import's result.
  static constexpr std::int32_t kNoMode = 0x7FFFFFFF;
  int Import(const std::string& path, std::int32_t mode = kNoMode) const;

  std::string dir_;
};

// Every message on the stack, or those numbered `number`.
std::vector<Msg> Messages(int number = -1);
// The child `path` ('/'-separated names) of `parent`; kDDNoHandle when absent.
qvddapi::DDHandle Child(qvddapi::DDHandle parent, const char* path);
// Names of the children of `parent`, in order.
std::vector<std::string> ChildNames(qvddapi::DDHandle parent);
// Text property `name` of `object`; "<absent>" when it cannot be read.
std::string Text(qvddapi::DDHandle object, const char* name);

}  // namespace pmtest
