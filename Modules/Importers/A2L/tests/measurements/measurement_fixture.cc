/*
 * Builds A2L texts around MEASUREMENTs, imports each through RunImport from a temporary file, and
 * reads back what the import stored under subsystem "Engine". The readers turn a failed dictionary
 * read into nullopt or an empty vector, and free every buffer the dictionary returns with
 * DDAPIHeapFree.
 */
#include "measurement_fixture.h"

#include "src/import_run.h"

using namespace qvddapi;

namespace meastest {

int MeasurementTest::ImportModule(const std::string& module_text) {
  // COMPU_METHOD "CM" comes before the module text because it is the default conversion of
  // Measurement.
  const std::string text =
      "ASAP2_VERSION 1 61\n/begin PROJECT P \"\"\n  /begin MODULE Engine \"\"\n"
      "    /begin COMPU_METHOD CM \"\" IDENTICAL \"%6.2\" \"\"\n    /end COMPU_METHOD\n" +
      module_text + "  /end MODULE\n/end PROJECT\n";
  return ImportText(text);
}

int MeasurementTest::ImportText(const std::string& text) {
  // Every call writes engine.a2l again in the same temporary directory.
  const std::string path = temp_.Write("engine.a2l", text);
  Parameters parameters;
  parameters.File8(path);
  return RunImport(parameters.count(), parameters.data());
}

std::string MeasurementTest::Measurement(const std::string& name, const std::string& options,
                                         const std::string& type, const std::string& conversion,
                                         const std::string& limits) {
  // Measurement("M", "") gives "/begin MEASUREMENT M "long M" UWORD CM 1 0.5 0 100" on one line
  // and "/end MEASUREMENT" on the next; option lines must end in their own newline.
  return "    /begin MEASUREMENT " + name + " \"long " + name + "\" " + type + " " + conversion +
         " 1 0.5 " + limits + "\n" + options + "    /end MEASUREMENT\n";
}

namespace {
DDHandle Subsystem() {
  return QVCDDObject(kDDRootHandle).GetChildByPath("Subsystems/Engine", 0).GetHandle();
}
}  // namespace

DDHandle Variable(const char* name) {
  return QVCDDObject(Subsystem())
      .GetChildByPath("Module/Variables", 0)
      .GetChildByPath(name, 1)
      .GetHandle();
}

DDHandle ValueBlock(const char* name) {
  return QVCDDSubsystem(Subsystem()).GetModelView().GetChildByPath(name, 1).GetHandle();
}

std::optional<std::string> Text(DDHandle object, const char* property) {
  char* value = nullptr;
  if (QVCDDObject(object).ReadStringFromDDK(property, &value) != DD_OK) return std::nullopt;
  // A null value reads as an empty string.
  std::string text = value != nullptr ? value : "";
  DDAPIHeapFree(value);
  return text;
}

std::optional<std::uint32_t> U32(DDHandle object, const char* property) {
  std::uint32_t value = 0;
  if (QVCDDObject(object).ReadUInt32ScalarFromDDK(property, &value) != DD_OK) return std::nullopt;
  return value;
}

std::optional<std::int32_t> I32(DDHandle object, const char* property) {
  std::int32_t value = 0;
  if (QVCDDObject(object).ReadInt32ScalarFromDDK(property, &value) != DD_OK) return std::nullopt;
  return value;
}

std::optional<double> F64(DDHandle object, const char* property) {
  double value = 0;
  if (QVCDDObject(object).ReadDoubleScalarFromDDK(property, &value) != DD_OK) return std::nullopt;
  return value;
}

std::vector<std::uint32_t> ArrayWidth(DDHandle variable) {
  double* values = nullptr;
  std::uint32_t rows = 0, cols = 0;
  std::vector<std::uint32_t> width;
  if (QVCDDObject(variable).ReadDoubleArrayFromDDK("ArrayWidth", &values, &rows, &cols) != DD_OK)
    return width;
  // Flattens rows times cols values, each cut to an unsigned integer: stored 2.0 and 3.0 give {2,
  // 3}.
  for (std::uint32_t i = 0; i < rows * cols; ++i) width.push_back(std::uint32_t(values[i]));
  DDAPIHeapFree(values);
  return width;
}

std::optional<std::string> RefName(DDHandle object, const char* property) {
  DDHandle target = kDDNoHandle;
  if (QVCDDObject(object).ReadDDHandleFromDDK(property, &target) != DD_OK) return std::nullopt;
  char* name = nullptr;
  if (QVCDDObject(target).GetName(&name) != DD_OK) return std::nullopt;
  // The name is copied before its buffer is freed.
  std::string text = name;
  DDAPIHeapFree(name);
  return text;
}

std::vector<Msg> MessagesAbout(int number, const std::string& name) {
  std::vector<Msg> found;
  // A message matches when either of its texts equals `name`.
  for (const Msg& m : MessagesNumbered(number))
    if (m.text1 == name || m.text2 == name) found.push_back(m);
  return found;
}

}  // namespace meastest
