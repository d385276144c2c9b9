#include "a2l_test_support.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>

#include "qvddapi/qvddapi.h"
#include "qvddapi/qvddfault.h"
#include "src/parser_library.h"

using namespace qvddapi;

namespace a2ltest {

std::ostream& operator<<(std::ostream& out, const Msg& m) {
  return out << "{" << m.type << ", " << m.number << ", \"" << m.text1 << "\", \"" << m.text2
             << "\"}";
}

std::vector<Msg> Messages() {
  std::vector<Msg> list;
  for (std::uint32_t i = 0; i < QvDDMessageCount(); ++i) {
    QvDDMessage m;
    if (QvDDGetMessage(i, &m)) list.push_back({int(m.type), int(m.number), m.text1, m.text2});
  }
  return list;
}

std::vector<Msg> MessagesNumbered(int number) {
  std::vector<Msg> list;
  for (const Msg& m : Messages())
    if (m.number == number) list.push_back(m);
  return list;
}

std::vector<int> MessageNumbers() {
  std::vector<int> list;
  for (const Msg& m : Messages()) list.push_back(m.number);
  return list;
}

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "a2ltest-XXXXXX").string();
  path_ = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

TempDir::~TempDir() {
  std::error_code error;
  if (!path_.empty()) std::filesystem::remove_all(path_, error);
}

std::string TempDir::Write(const std::string& name, const std::string& text) const {
  const std::string full = path_ + "/" + name;
  std::ofstream(full, std::ios::binary) << text;
  return full;
}

Parameters& Parameters::File8(const std::string& path) {
  return Other("file", kQVPluginText8, path);
}

Parameters& Parameters::File16(const std::string& path) {
  std::u16string text;
  for (char c : path) text.push_back(char16_t(static_cast<unsigned char>(c)));
  wide_.push_back(text);
  QVPluginParameter record{};
  record.name = "file";
  record.type = kQVPluginText16;
  record.length = std::uint32_t(wide_.back().size() * 2);
  record.value.pointer = wide_.back().data();
  records_.push_back(record);
  return *this;
}

Parameters& Parameters::Mode(std::int32_t mode) {
  QVPluginParameter record{};
  record.name = "mode";
  record.type = 3;
  record.length = 4;
  record.value.number = mode;
  records_.push_back(record);
  return *this;
}

Parameters& Parameters::Other(const char* name, std::uint16_t type, const std::string& text) {
  texts_.push_back(text);
  QVPluginParameter record{};
  record.name = name;
  record.type = type;
  record.length = std::uint32_t(texts_.back().size());
  record.value.pointer = texts_.back().c_str();
  records_.push_back(record);
  return *this;
}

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
