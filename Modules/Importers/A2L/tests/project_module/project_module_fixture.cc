/*
 * Implements the fixture and the free helpers that read back what an import made. SetUp gives each
 * test its own temporary folder, points QUORVEL_REGISTRY at a registry file inside it, clears
 * injected faults, starts a new dictionary and empties the message stack, so tests cannot see one
 * another's state. Write puts A2L files into that folder. Import turns a path and an optional mode
 * into plugin parameter records for RunImport. TearDown clears the faults again and deletes the
 * folder.
 */
#include "project_module_fixture.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "plugin/plugin_parameter.h"
#include "qvddapi/qvddfault.h"
#include "qvddapi/qvddhost.h"
#include "src/import_run.h"

using namespace qvddapi;

namespace pmtest {

void ProjectModuleTest::SetUp() {
  // mkdtemp replaces the trailing XXXXXX in place, which is why the string's own buffer is passed
  // and then copied into dir_.
  std::string pattern = (std::filesystem::temp_directory_path() / "a2lpm-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  dir_ = pattern;
  // The last argument 1 overwrites any earlier value, so every test uses the registry in its own
  // folder.
  setenv("QUORVEL_REGISTRY", (dir_ + "/registry.reg").c_str(), 1);
  QvDDFaultClear();
  ASSERT_EQ(QvDDNew(), DD_OK);
  QvDDClearMessages();
}

void ProjectModuleTest::TearDown() {
  QvDDFaultClear();
  std::error_code error;
  // The error_code overload reports a failed delete through `error` instead of throwing inside
  // TearDown.
  std::filesystem::remove_all(dir_, error);
}

std::string ProjectModuleTest::Write(const std::string& name, const std::string& text) const {
  const std::string path = dir_ + "/" + name;
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the path is returned; binary mode writes the text byte for byte.
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

int ProjectModuleTest::Import(const std::string& path, std::int32_t mode) const {
  std::vector<QVPluginParameter> records(1);
  records[0].name = "file";
  records[0].type = kQVPluginText8;
  records[0].length = static_cast<std::uint32_t>(path.size());
  // The record points into `path`, which the caller keeps alive until RunImport returns.
  records[0].value.pointer = path.c_str();
  if (mode != kNoMode) {
    QVPluginParameter record{};
    record.name = "mode";
    // The mode is a 4-byte number; only the name, length and value are set, the rest stay zero
    // from `record{}`.
    record.length = 4;
    record.value.number = mode;
    records.push_back(record);
  }
  return RunImport(static_cast<int>(records.size()), records.data());
}

std::vector<Msg> Messages(int number) {
  // Any negative number, the default -1 included, returns every message instead of one number's.
  return number < 0 ? importertest::Messages() : importertest::MessagesNumbered(number);
}

DDHandle Child(DDHandle parent, const char* path) {
  return QVCDDObject(parent).GetChildByPath(path, 0).GetHandle();
}

std::vector<std::string> ChildNames(DDHandle parent) {
  std::vector<std::string> names;
  const QVCDDObject object(parent);
  for (std::uint32_t i = 0; i < object.GetNumOfChildren(); ++i) {
    char* name = nullptr;
    if (object.GetChildbyIdx(i).GetName(&name) == DD_OK) names.push_back(name);
    DDAPIHeapFree(name);
  }
  return names;
}

std::string Text(DDHandle object, const char* name) {
  char* value = nullptr;
  if (QVCDDObject(object).ReadStringFromDDK(name, &value) != DD_OK) return "<absent>";
  // A successful read that yields a null value gives "", which keeps an empty stored text distinct
  // from "<absent>".
  std::string text = value != nullptr ? value : "";
  DDAPIHeapFree(value);
  return text;
}

}  // namespace pmtest
