// The four variable classes of every subsystem of the A2L import: which
// variables may be calibrated (CAL, DISPWRITE) and which are read only
// (CALMESS, DISP), for characteristics and for measurements.
#include "Handlers/module_objects.h"
#include "Handlers/module_settings_messages.h"
#include "Handlers/project_messages.h"
#include "src/parser_helper.h"

using namespace qvddapi;

namespace {

// Object label passed with every class warning below.
constexpr char kClassObject[] = "Variable Class object";

// Settings every class shares.
constexpr std::int32_t kScope = 2;
// Volatile and optimization settings written on all four classes, next to kScope.
constexpr std::int32_t kVolatile = 1;
constexpr std::int32_t kOptimization = 1;

// constness goes to SetConst and info to SetInfo; in the table, characteristics have constness 1
// and measurements 0, and writable classes have info 2 while read-only ones have 1.
struct ClassDefinition {
  const char* name;
  const char* description;
  std::int32_t constness;
  std::int32_t info;
};

// In the order of their indexes kClassCal ... kClassDispWrite.
constexpr ClassDefinition kClasses[kVariableClassCount] = {
    {"CAL", "Calibratable variable (READ/WRITE ASAP2 Characteristic)", 1, 2},
    {"CALMESS", "NON Calibratable variables (READ ONLY ASAP2 Characteristic)", 1, 1},
    {"DISP", "NON Calibratable variables (READ ONLY ASAP2 Measurement)", 0, 1},
    {"DISPWRITE", "Calibratable variables (READ/WRITE ASAP2 Measurement)", 0, 2},
};

}  // namespace

// `classes` must have kVariableClassCount slots; each slot is set to kDDNoHandle first, so a class
// that could not be made, or was deleted, leaves its slot empty rather than holding a stale
// handle.
void QVCASAP2ParserHelper::CreateVariableClasses(QVCDDVariableClassGroup& group,
                                                 DDHandle* classes) {
  for (int i = 0; i < kVariableClassCount; ++i) {
    const ClassDefinition& definition = kClasses[i];
    classes[i] = kDDNoHandle;
    DDStatus status = DD_OK;
    QVCDDVariableClass variable_class = group.AddVariableClassObject(definition.name, &status, 0);
    if (status != DD_OK || !variable_class.IsValid()) {
      (void)message_stack_.Append(DDMsgWarning, kMsgObjectNotCreated, kClassObject,
                                  definition.name);
      continue;
    }
    classes[i] = variable_class.GetHandle();
    const int result =
        SetVariableClassProperties(variable_class, definition.name, definition.description,
                                   definition.constness, definition.info);
    if (result == 0) continue;
    (void)message_stack_.Append(DDMsgWarning, kMsgObjectIncomplete, kClassObject, definition.name);
    // Result 2 means only optional settings failed: the class stays, with the incomplete warning.
    // Result 1 means Const or Info failed, and the class is removed.
    if (result != 1) continue;
    // No variable may point at a deleted class: the slot is emptied.
    (void)variable_class.Delete();
    classes[i] = kDDNoHandle;
    (void)message_stack_.Append(DDMsgWarning, kMsgObjectDeleted, kClassObject, definition.name);
  }
}

// Returns 0 when every setting was written, 1 as soon as Const or Info fails (the later settings
// are not attempted), and 2 when only Description, Scope, Volatile or Optimization failed; each
// failure appends its own warning.
int QVCASAP2ParserHelper::SetVariableClassProperties(QVCDDVariableClass& variable_class,
                                                     const char* name, const char* description,
                                                     std::int32_t constness, std::int32_t info) {
  int result = 0;
  // Records any failure as 2 and reports whether this one failed, so the caller decides whether to
  // stop.
  auto failed = [&](DDStatus status, const char* setting) {
    if (status == DD_OK) return false;
    (void)message_stack_.Append(DDMsgWarning, kMsgSettingNotWritten, setting, name);
    result = 2;
    return true;
  };
  (void)failed(variable_class.SetDescription(description), "Description");
  if (failed(variable_class.SetConst(constness), "Const")) return 1;
  if (failed(variable_class.SetInfo(info), "Info")) return 1;
  (void)failed(variable_class.SetScope(kScope), "Scope");
  (void)failed(variable_class.SetVolatile(kVolatile), "Volatile");
  (void)failed(variable_class.SetOptimization(kOptimization), "Optimization");
  return result;
}
