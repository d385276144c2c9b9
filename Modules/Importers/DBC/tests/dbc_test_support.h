// Helpers of the DBC import tests: a fresh dictionary per test, temporary DBC
// files, parameter records, the messages of the stack and lookups of the
// objects an import made.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "plugin/plugin_parameter.h"
#include "qvddapi/qvddapi.h"
#include "qvddapi/qvddfault.h"
#include "qvddapi/qvddhost.h"
#include "src/import_run.h"

namespace dbctest {

// A message as (type, number, text1, text2), for compact comparisons.
struct Msg {
  int type;
  int number;
  std::string text1;
  std::string text2;
  bool operator==(const Msg&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Msg& m);

std::vector<Msg> Messages();
std::vector<Msg> MessagesNumbered(int number);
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

// Parameter records for Import; keeps the texts alive.
class Parameters {
 public:
  Parameters();
  Parameters& File8(const std::string& path);
  Parameters& File16(const std::u16string& path);
  Parameters& Record(const char* name, std::uint16_t type, const void* value, std::uint32_t length);
  int count() const { return int(records_.size()); }
  const QVPluginParameter* data() const { return records_.data(); }

 private:
  std::vector<std::string> texts_;
  std::vector<std::u16string> wide_;
  std::vector<QVPluginParameter> records_;
};

// A fresh in-memory dictionary with an empty message stack and no faults.
class DbcImportTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes `text` as <temp>/<name> and imports it with the linked parser.
  int ImportText(const std::string& text, const std::string& name = "test.dbc");
  int ImportFile(const std::string& path);

  // The object at `path` below the subsystem "test.dbc" ("" for the
  // subsystem), e.g. "Module/Variables/ECU1/100".
  qvddapi::QVCDDObject Sub(const std::string& path, const std::string& subsystem = "test.dbc");
  // The message variable of `identifier` sent by `node`, and a signal of it.
  qvddapi::QVCDDVariable MessageVar(const std::string& node, std::uint32_t identifier);
  qvddapi::QVCDDVariable SignalVar(const std::string& node, std::uint32_t identifier,
                                   const std::string& signal);

  TempDir temp_;
};

// The imported-file record of the application `application`.
qvddapi::QVCDDObject FileRecordOf(const std::string& application);

// Property readers that give a neutral value when the property is absent.
std::string Text(const qvddapi::QVCDDObject& object, const char* property);
std::uint32_t U32(const qvddapi::QVCDDObject& object, const char* property);
std::int32_t I32(const qvddapi::QVCDDObject& object, const char* property);
double F64(const qvddapi::QVCDDObject& object, const char* property);
qvddapi::DDHandle Ref(const qvddapi::QVCDDObject& object, const char* property);
// The name of the object `handle` ("" when there is none).
std::string NameOf(qvddapi::DDHandle handle);

}  // namespace dbctest
