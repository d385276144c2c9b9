#include "dbc_test_support.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>

namespace dbctest {

using namespace qvddapi;

std::ostream& operator<<(std::ostream& out, const Msg& m) {
  return out << "{" << m.type << ", " << m.number << ", \"" << m.text1 << "\", \"" << m.text2
             << "\"}";
}

std::vector<Msg> Messages() {
  std::vector<Msg> all;
  for (std::uint32_t i = 0; i < QvDDMessageCount(); ++i) {
    QvDDMessage m;
    if (QvDDGetMessage(i, &m)) all.push_back({m.type, m.number, m.text1, m.text2});
  }
  return all;
}

std::vector<Msg> MessagesNumbered(int number) {
  std::vector<Msg> some;
  for (const Msg& m : Messages())
    if (m.number == number) some.push_back(m);
  return some;
}

std::vector<int> MessageNumbers() {
  std::vector<int> numbers;
  for (const Msg& m : Messages()) numbers.push_back(m.number);
  return numbers;
}

TempDir::TempDir() {
  std::string pattern = ::testing::TempDir() + "dbcimport-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::Write(const std::string& name, const std::string& text) const {
  std::string file = path_ + "/" + name;
  std::ofstream(file, std::ios::binary) << text;
  return file;
}

Parameters::Parameters() {
  // Pointers into these must stay put while records are added.
  texts_.reserve(32);
  wide_.reserve(32);
}

Parameters& Parameters::File8(const std::string& path) {
  texts_.push_back(path);
  return Record("file", kQVPluginText8, texts_.back().data(), std::uint32_t(path.size()));
}

Parameters& Parameters::File16(const std::u16string& path) {
  wide_.push_back(path);
  return Record("file", kQVPluginText16, wide_.back().data(),
                std::uint32_t(wide_.back().size() * 2));
}

Parameters& Parameters::Record(const char* name, std::uint16_t type, const void* value,
                               std::uint32_t length) {
  QVPluginParameter record{};
  record.name = name;
  record.type = type;
  record.length = length;
  record.value.pointer = value;
  records_.push_back(record);
  return *this;
}

void DbcImportTest::SetUp() {
  QvDDFaultClear();
  ASSERT_EQ(QvDDNew(), DD_OK);
  QvDDClearMessages();
}

void DbcImportTest::TearDown() {
  QvDDFaultClear();
  QvDDClose();
}

int DbcImportTest::ImportText(const std::string& text, const std::string& name) {
  return ImportFile(temp_.Write(name, text));
}

int DbcImportTest::ImportFile(const std::string& path) {
  Parameters p;
  p.File8(path);
  return RunImport(p.count(), p.data(), LinkedParser());
}

QVCDDObject DbcImportTest::Sub(const std::string& path, const std::string& subsystem) {
  std::string full = "Subsystems/" + subsystem + (path.empty() ? "" : "/" + path);
  return QVCDDObject(kDDRootHandle).GetChildByPath(full.c_str(), 0);
}

QVCDDVariable DbcImportTest::MessageVar(const std::string& node, std::uint32_t identifier) {
  return QVCDDVariable(
      Sub("Module/Variables/" + node + "/" + std::to_string(identifier)).GetHandle());
}

QVCDDVariable DbcImportTest::SignalVar(const std::string& node, std::uint32_t identifier,
                                       const std::string& signal) {
  return QVCDDVariable(
      MessageVar(node, identifier).GetChildByPath(("Components/" + signal).c_str(), 0).GetHandle());
}

QVCDDObject FileRecordOf(const std::string& application) {
  QVCDDObject app = QVCDDObject(kDDRootHandle).GetChildByPath(application.c_str(), 1);
  for (std::uint32_t i = 0; i < app.GetNumOfChildren(); ++i)
    if (app.GetChildbyIdx(i).GetKind() == DDKind::FileInfo) return app.GetChildbyIdx(i);
  return QVCDDObject();
}

std::string Text(const QVCDDObject& object, const char* property) {
  char* value = nullptr;
  if (object.ReadStringFromDDK(property, &value) != DD_OK) return "";
  std::string text = value;
  DDAPIHeapFree(value);
  return text;
}

std::uint32_t U32(const QVCDDObject& object, const char* property) {
  std::uint32_t value = 0;
  (void)object.ReadUInt32ScalarFromDDK(property, &value);
  return value;
}

std::int32_t I32(const QVCDDObject& object, const char* property) {
  std::int32_t value = 0;
  (void)object.ReadInt32ScalarFromDDK(property, &value);
  return value;
}

double F64(const QVCDDObject& object, const char* property) {
  double value = 0;
  (void)object.ReadDoubleScalarFromDDK(property, &value);
  return value;
}

DDHandle Ref(const QVCDDObject& object, const char* property) {
  DDHandle value = kDDNoHandle;
  (void)object.ReadDDHandleFromDDK(property, &value);
  return value;
}

std::string NameOf(DDHandle handle) {
  char* name = nullptr;
  if (QVCDDObject(handle).GetName(&name) != DD_OK) return "";
  std::string text = name;
  DDAPIHeapFree(name);
  return text;
}

}  // namespace dbctest
