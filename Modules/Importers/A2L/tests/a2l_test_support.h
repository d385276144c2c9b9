// Helpers of the A2L import tests: a fresh dictionary per test, the messages
// of the stack, temporary A2L files, parameter records and a private registry.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "plugin/plugin_parameter.h"
#include "qvddapi/qvddhost.h"

namespace a2ltest {

// A message as (type, number, text1, text2), for compact comparisons.
struct Msg {
  int type;
  int number;
  std::string text1;
  std::string text2;
  bool operator==(const Msg&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Msg& m);

// Every message on the stack, in order.
std::vector<Msg> Messages();
// The messages with the given number.
std::vector<Msg> MessagesNumbered(int number);
// The numbers of all messages, in order.
std::vector<int> MessageNumbers();

// A temporary folder, removed with its content at destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  // Writes `text` to <folder>/<name> and returns the full path.
  std::string Write(const std::string& name, const std::string& text) const;

 private:
  std::string path_;
};

// Parameter records for Import; keeps the texts alive. Not copyable: the
// records point into the object's own texts.
class Parameters {
 public:
  Parameters(const Parameters&) = delete;
  Parameters& operator=(const Parameters&) = delete;
  Parameters& File8(const std::string& path);
  Parameters& File16(const std::string& path);
  Parameters& Mode(std::int32_t mode);
  Parameters& Other(const char* name, std::uint16_t type, const std::string& text);
  int count() const { return int(records_.size()); }
  const QVPluginParameter* data() const { return records_.data(); }

 private:
  std::vector<std::string> texts_;  // reserve: pointers must stay put
  std::vector<std::u16string> wide_;
  std::vector<QVPluginParameter> records_;

 public:
  Parameters() {
    texts_.reserve(32);
    wide_.reserve(32);
  }
};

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

// The handle of the child `name` of `parent`, kDDNoHandle when absent.
std::uint32_t ChildHandle(std::uint32_t parent, const char* name);
// Names of the children of the root's "Subsystems" container.
std::vector<std::string> SubsystemNames();
// Names of the root's applications.
std::vector<std::string> ApplicationNames();

}  // namespace a2ltest
