/*
 * Runs each DBC test against a fresh dictionary and gives helpers to import a DBC text and look up
 * what it made. SetUp clears injected faults, creates a new dictionary and empties the message
 * stack, and TearDown clears faults again and closes the dictionary. An import writes the text to
 * a file in the temporary folder, puts its path into one 8-bit file parameter record and calls
 * RunImport with the linked parser. Lookups build slash paths below the root's Subsystems folder.
 * The free readers turn a failed read into an empty string, zero or kDDNoHandle.
 */
#include "dbc_test_support.h"

namespace dbctest {

using namespace qvddapi;

void DbcImportTest::SetUp() {
  QvDDFaultClear();
  // A fatal assertion in SetUp keeps the test body from running when no new dictionary could be
  // made.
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
  // With path "Module/Variables/ECU1/100" and the default subsystem this gives
  // "Subsystems/test.dbc/Module/Variables/ECU1/100"; an empty path names the subsystem itself,
  // with no trailing slash.
  std::string full = "Subsystems/" + subsystem + (path.empty() ? "" : "/" + path);
  return QVCDDObject(kDDRootHandle).GetChildByPath(full.c_str(), 0);
}

QVCDDVariable DbcImportTest::MessageVar(const std::string& node, std::uint32_t identifier) {
  return QVCDDVariable(
      Sub("Module/Variables/" + node + "/" + std::to_string(identifier)).GetHandle());
}

QVCDDVariable DbcImportTest::SignalVar(const std::string& node, std::uint32_t identifier,
                                       const std::string& signal) {
  // Signals are found below the message variable's Components child, by their own names.
  return QVCDDVariable(
      MessageVar(node, identifier).GetChildByPath(("Components/" + signal).c_str(), 0).GetHandle());
}

QVCDDObject FileRecordOf(const std::string& application) {
  QVCDDObject app = QVCDDObject(kDDRootHandle).GetChildByPath(application.c_str(), 1);
  // Only the first child of kind FileInfo counts; with none, a default-constructed object is
  // returned.
  for (std::uint32_t i = 0; i < app.GetNumOfChildren(); ++i)
    if (app.GetChildbyIdx(i).GetKind() == DDKind::FileInfo) return app.GetChildbyIdx(i);
  return QVCDDObject();
}

std::string Text(const QVCDDObject& object, const char* property) {
  char* value = nullptr;
  if (object.ReadStringFromDDK(property, &value) != DD_OK) return "";
  std::string text = value;
  // The reader hands over a heap string, so it is copied into the std::string and then released
  // through DDAPIHeapFree.
  DDAPIHeapFree(value);
  return text;
}

std::uint32_t U32(const QVCDDObject& object, const char* property) {
  // The read status is ignored on purpose, so the value stays 0 when the property is absent or the
  // read fails.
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
