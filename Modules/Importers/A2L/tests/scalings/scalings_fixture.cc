/*
 * Test helpers for the scalings tests. Imports wrap a module body in a fixed ASAP2 project and run
 * the real import on a temporary file. Readers walk from the root through
 * Subsystems/<subsystem>/Scalings. When something cannot be read they return a marker value (-1,
 * NaN, false or empty) instead of failing the test. Lists and buffers that the dictionary API
 * hands out are released here.
 */
#include "scalings_fixture.h"

#include <cmath>

#include "project_module_fixture.h"
#include "src/import_run.h"

using namespace qvddapi;

namespace scaltest {

// The body goes into MODULE "Engine" of PROJECT P, the subsystem that Scaling() and ScalingNames()
// read by default.
int ScalingsTest::ImportModule(const std::string& module_body) {
  return ImportText("ASAP2_VERSION 1 71\n/begin PROJECT P \"\"\n/begin MODULE Engine \"\"\n" +
                    module_body + "\n/end MODULE\n/end PROJECT\n");
}

// The text is written as conv.a2l in the fixture's temporary directory and imported with that file
// as the only parameter; the result is RunImport's.
int ScalingsTest::ImportText(const std::string& text) {
  a2ltest::Parameters p;
  p.File8(temp_.Write("conv.a2l", text));
  return RunImport(p.count(), p.data());
}

std::vector<Msg> Messages(int number) { return importertest::MessagesNumbered(number); }

namespace {

// Resolves a subsystem's Scalings group by path from the dictionary root.
DDHandle ScalingGroup(const char* subsystem) {
  const DDHandle subsystems =
      QVCDDObject(kDDRootHandle).GetChildByPath("Subsystems", 1).GetHandle();
  return QVCDDObject(subsystems)
      .GetChildByPath(subsystem, 1)
      .GetChildByPath("Scalings", 1)
      .GetHandle();
}

}  // namespace

DDHandle Scaling(const char* name, const char* subsystem) {
  return QVCDDObject(ScalingGroup(subsystem)).GetChildByPath(name, 1).GetHandle();
}

std::vector<std::string> ScalingNames(const char* subsystem) {
  return pmtest::ChildNames(ScalingGroup(subsystem));
}

std::string Text(DDHandle object, const char* name) { return pmtest::Text(object, name); }

std::int32_t Int32(DDHandle object, const char* name) {
  // -1 is preset and also returned on any read failure, so a stored -1 looks the same as an absent
  // property.
  std::int32_t value = -1;
  return QVCDDObject(object).ReadInt32ScalarFromDDK(name, &value) == DD_OK ? value : -1;
}

double Double(DDHandle object, const char* name) {
  // NaN stands for an unreadable property; compare with std::isnan, because NaN never compares
  // equal.
  double value = NAN;
  return QVCDDObject(object).ReadDoubleScalarFromDDK(name, &value) == DD_OK ? value : NAN;
}

// A failed name-list read counts as absent; the whole list is scanned and then deleted.
bool Has(DDHandle object, const char* name) {
  QVCListOfCharBuffers* names = nullptr;
  if (QVCDDObject(object).GetListOfPropertyNames(&names) != DD_OK) return false;
  bool found = false;
  for (const QVCListOfCharBuffers* n = names; n != nullptr; n = n->GetNext())
    found = found || std::string(n->GetText()) == name;
  delete names;
  return found;
}

std::vector<double> Array(DDHandle object, const char* name) {
  double* values = nullptr;
  std::uint32_t rows = 0, cols = 0;
  if (QVCDDObject(object).ReadDoubleArrayFromDDK(name, &values, &rows, &cols) != DD_OK) return {};
  // A 2x3 array gives {2, 3, v0, …, v5}; the API's buffer is released with DDAPIHeapFree.
  std::vector<double> out = {double(rows), double(cols)};
  for (std::uint32_t i = 0; i < rows * cols; ++i) out.push_back(values[i]);
  DDAPIHeapFree(values);
  return out;
}

// An unreadable property gives an empty vector, the same as an empty list.
std::vector<std::string> Strings(DDHandle object, const char* name) {
  QVCListOfCharBuffers* list = nullptr;
  if (QVCDDObject(object).ReadStringListFromDDK(name, &list) != DD_OK) return {};
  std::vector<std::string> out;
  for (const QVCListOfCharBuffers* n = list; n != nullptr; n = n->GetNext())
    out.push_back(n->GetText());
  delete list;
  return out;
}

}  // namespace scaltest
