// The calibration methods of the build: one per CALIBRATION_METHOD with its
// version, its text as description and one calibration handle child per
// CALIBRATION_HANDLE.
#include <cstring>

#include "Handlers/free_name.h"
#include "Handlers/mod_par.h"
#include "Handlers/module_settings_messages.h"
#include "Handlers/project_messages.h"
#include "src/report_keyword.h"

using namespace qvddapi;

namespace {

// The quote that opens each text is part of the message format this text goes into.
constexpr char kMethodObject[] = "CalibrationMethod' object corresponding to CALIBRATION_METHOD ";
constexpr char kHandleObject[] = "CalibrationHandle' object corresponding to CALIBRATION_HANDLE ";
// Kind of a numeric handle value (the others are CALIBRATION_HANDLE_TEXTs).
constexpr std::int32_t kNumericHandle = 0;
// Handle values one calibration handle keeps.
constexpr std::uint32_t kMaxHandleValues = 100;

// CreateUnderFreeName receives the method text as the base name. The lambda passes the name,
// status and flag it is given to AddCalibrationMethod.
QVCDDCalibrationMethod AddMethod(QVCDDBuild& build, const char* base, DDStatus* status) {
  return CreateUnderFreeName<QVCDDCalibrationMethod>(
      base, status, [&](const char* name, DDStatus* s, int flag) {
        return build.AddCalibrationMethod(name, s, flag);
      });
}

}  // namespace

// Each CALIBRATION_METHOD record in the list becomes one method, in list order. A method that
// cannot be created is reported and its handles are skipped, while the records after it are still
// written.
void QVCASAP2ModPar::WriteCalibrationMethods(QVCDDBuild& build, const Asap2CalMethod* first) {
  for (const Asap2CalMethod* record = first; record != nullptr; record = record->next) {
    // A method without text uses "" as its name base, its description and its message text.
    const char* text = record->method != nullptr ? record->method : "";
    DDStatus status = DD_OK;
    QVCDDCalibrationMethod method = AddMethod(build, text, &status);
    if (status != DD_OK || !method.IsValid()) {
      (void)message_stack_.Append(DDMsgWarning, kMsgObjectNotCreated, kMethodObject, text);
      continue;
    }
    // A failed version or description is only warned about: the method stays and its handles are
    // still written.
    if (method.SetVersion(record->version) != DD_OK)
      (void)message_stack_.Append(DDMsgWarning, kMsgMethodProperty, text, "Version");
    if (method.SetDescription(text) != DD_OK)
      (void)message_stack_.Append(DDMsgWarning, kMsgMethodProperty, text, "Description");
    WriteCalibrationHandles(method, text, record->handles);
  }
}

// Each CALIBRATION_HANDLE keeps its first 100 numeric values; further values
// and CALIBRATION_HANDLE_TEXT are reported as ignored.
void QVCASAP2ModPar::WriteCalibrationHandles(QVCDDCalibrationMethod& method,
                                             const char* method_text, const Asap2CalHandle* first) {
  for (const Asap2CalHandle* handle = first; handle != nullptr; handle = handle->next) {
    // The fixed array holds the kMaxHandleValues numeric values a handle keeps. It is filled again
    // for each handle.
    std::uint32_t values[kMaxHandleValues];
    std::uint32_t count = 0;
    bool dropped = false;
    bool has_text = false;
    // Values are split by kind. For example, 105 numeric values and one text value give count 100,
    // dropped and has_text both true, two warnings and a handle with 100 values.
    for (const Asap2CalHandleValue* node = handle->first; node != nullptr; node = node->next) {
      if (node->kind != kNumericHandle)
        has_text = true;
      else if (count < kMaxHandleValues)
        values[count++] = node->value;
      else
        dropped = true;
    }
    if (dropped)
      (void)ReportKeyword(message_stack_, DDMsgWarning, "CALIBRATION_METHOD", method_text,
                          "CALIBRATION_HANDLE", nullptr,
                          "Only the first 100 handles are kept; the others are ignored.");
    if (has_text)
      (void)ReportKeyword(message_stack_, DDMsgWarning, "CALIBRATION_METHOD", method_text,
                          "CALIBRATION_HANDLE_TEXT", nullptr, "The keyword is ignored.");
    // The handle is added even when count is 0, for instance when every value is a text.
    if (method.AddCalibrationHandle(values, count, 0) != DD_OK)
      (void)message_stack_.Append(DDMsgWarning, kMsgObjectNotCreated, kHandleObject);
  }
}
