// Helpers of the DBC import tests: a fresh dictionary per test, imports of DBC
// texts and lookups of the objects an import made. The messages, temporary
// folders and parameter records come from importer_test_support.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "importer_test_support.h"
#include "qvddapi/qvddapi.h"
#include "qvddapi/qvddfault.h"
#include "qvddapi/qvddhost.h"
#include "src/import_run.h"

namespace dbctest {

// The shared helpers, under the names the tests use.
using importertest::MessageNumbers;
using importertest::Messages;
using importertest::MessagesNumbered;
using importertest::Msg;
using importertest::Parameters;
using importertest::TempDir;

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
