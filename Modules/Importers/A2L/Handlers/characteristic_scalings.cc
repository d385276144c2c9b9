// The scalings of a characteristic at module end: the variable of a VALUE,
// VAL_BLK or ASCII, or the function values and each axis of a CURVE or MAP,
// get the scaling of their COMPU_METHOD.
#include <string>

#include "Handlers/axis_description.h"
#include "Handlers/characteristic_messages.h"
#include "Handlers/characteristic_writer.h"
#include "Handlers/characteristics.h"
#include "src/handler_instances.h"

using namespace qvddapi;

int A2LCharacteristicWriter::WriteScalings(const QVCASAP2VariableDescription& entry,
                                           QVCDDVariable& variable) {
  if (entry.object_type != kCharCurve && entry.object_type != kCharMap)
    return WriteScaling(entry, variable, nullptr, 0);
  if (WriteScaling(entry, variable, "FNC_VALUES", 0) != 0) return 1;
  if (WriteScaling(entry, variable, "AXIS_PTS_X", 1) != 0) return 1;
  if (entry.object_type != kCharMap) return 0;
  return WriteScaling(entry, variable, "AXIS_PTS_Y", 2);
}

// One target: the variable (`component` null) or its component `component`,
// with the conversion of axis description `axis_number` when there is one.
// A scaling registry holds one entry per name (the dictionary refuses a
// second scaling of a taken name), so the first match is every match.
int A2LCharacteristicWriter::WriteScaling(const QVCASAP2VariableDescription& entry,
                                          QVCDDVariable& variable, const char* component,
                                          int axis_number) {
  const QVCASAP2AxisDescription* axis = entry.Axis(axis_number);
  const char* conversion =
      axis != nullptr ? axis->conversion_name.c_str() : entry.conversion_name.c_str();
  std::string label = entry.name;
  QVCDDVariable target = variable;
  if (component != nullptr) {
    label.append("->").append(component);
    target = QVCDDVariable(QVCDDObject(entry.components).GetChildByPath(component, 1).GetHandle());
  }
  const QVCASAP2Scaling* scaling = Scalings().FindScaling(conversion);
  if (scaling == nullptr) {
    stack_.Append(DDMsgWarning, kMsgCharNoScaling, label.c_str(), conversion);
    return 1;
  }
  // A component that cannot be found cannot get its scaling: reported like
  // one that refuses it, never dropped without a word.
  if (!target.IsValid() || target.SetScaling(scaling->Handle()) != DD_OK) {
    stack_.Append(DDMsgWarning, kMsgCharProperty, label.c_str(), "Scaling");
    return 1;
  }
  return 0;
}
