/*
 * Implements the module-settings fixture and its free readers. ImportModule wraps a MODULE body in
 * a fixed PROJECT P and MODULE Engine header and imports it as m.a2l; Build and Subsystem then
 * find the two objects that import makes by their paths under the root. The readers pull messages,
 * scalars, texts and child lists out of the dictionary, using preset sentinel values where a read
 * fails.
 */
#include "module_settings_fixture.h"

using namespace qvddapi;

namespace mstest {

int ModuleSettingsTest::ImportModule(const std::string& body) {
  const std::string text =
      "ASAP2_VERSION 1 61\n/begin PROJECT P \"\"\n  /begin MODULE Engine \"\"\n" + body +
      "\n  /end MODULE\n/end PROJECT\n";
  return Import(Write("m.a2l", text));
}

DDHandle ModuleSettingsTest::Build() const { return Child(kDDRootHandle, "m.a2l/Engine"); }

DDHandle ModuleSettingsTest::Subsystem() const { return Child(kDDRootHandle, "Subsystems/Engine"); }

std::vector<Msg> Messages(int number) { return pmtest::Messages(number); }

// The outer loop runs over the stack, so the result follows stack order, not the order of
// `numbers`; a number listed twice would add each of its messages twice.
std::vector<Msg> MessagesAmong(std::initializer_list<int> numbers) {
  std::vector<Msg> found;
  for (const Msg& m : pmtest::Messages())
    for (int number : numbers)
      if (m.number == number) found.push_back(m);
  return found;
}

std::int32_t Int32(DDHandle object, const char* name) {
  // The value is preset and the read's status is thrown away, so a failed read shows only as this
  // -999.
  std::int32_t value = -999;
  (void)QVCDDObject(object).ReadInt32ScalarFromDDK(name, &value);
  return value;
}

std::uint32_t UInt32(DDHandle object, const char* name, std::uint32_t index) {
  std::uint32_t value = 999999;
  (void)QVCDDObject(object).ReadUInt32ScalarFromDDK(name, &value, index);
  return value;
}

std::vector<std::string> Texts(DDHandle object, const char* name) {
  std::vector<std::string> texts;
  char* value = nullptr;
  // Reading stops at the first index that does not return DD_OK, and each string is freed once
  // copied.
  for (std::uint32_t i = 0; QVCDDObject(object).ReadStringFromDDK(name, &value, i) == DD_OK; ++i) {
    texts.push_back(value != nullptr ? value : "");
    DDAPIHeapFree(value);
  }
  return texts;
}

std::vector<DDHandle> ChildrenOfKind(DDHandle parent, DDKind kind) {
  std::vector<DDHandle> children;
  const QVCDDObject object(parent);
  for (std::uint32_t i = 0; i < object.GetNumOfChildren(); ++i)
    if (object.GetChildbyIdx(i).GetKind() == kind)
      children.push_back(object.GetChildbyIdx(i).GetHandle());
  return children;
}

}  // namespace mstest
