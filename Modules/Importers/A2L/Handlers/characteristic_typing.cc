// Typing a characteristic by its record layout at module end: the variable
// gets the layout's typedef; a VALUE or VAL_BLK its bit range and keywords,
// an ASCII its keywords, a CURVE or MAP the layout's components (with the
// axis settings), keywords and widths.
#include "Handlers/characteristic_messages.h"
#include "Handlers/characteristic_writer.h"
#include "Handlers/characteristics.h"
#include "Handlers/component_completion.h"
#include "Handlers/component_keywords.h"
#include "src/handler_instances.h"

using namespace qvddapi;

namespace {

int TypeScalar(const QVCASAP2VariableDescription& entry, QVCDDVariable& variable,
               const QVCASAP2RecordLayout& layout, A2LCharacteristicWriter& writer,
               QVCDDMsgStack& stack) {
  if (entry.object_type != kCharAscii) {
    const int bits = writer.WriteBitRange(entry, variable, layout);
    if (bits != 0) return bits;
  }
  if (WriteComponentKeywords(variable, "FNC_VALUES", &layout, entry) != 0) {
    stack.Append(DDMsgWarning, kMsgCharFncValues, entry.Name(), "Keywords");
    return 1;
  }
  return 0;
}

}  // namespace

// The layout is the first of the deposit name (the typedefs handler's name
// map). Its list holds accepted layouts only, so a missing layout is always
// 8448 with the name.
int A2LCharacteristicWriter::TypeByLayout(const QVCASAP2VariableDescription& entry,
                                          QVCDDVariable& variable) {
  const QVCASAP2RecordLayout* layout = Typedefs().FindLayout(entry.deposit_name.c_str());
  if (layout == nullptr) {
    stack_.Append(DDMsgWarning, kMsgCharNoLayout, entry.Name(), entry.deposit_name.c_str());
    return 1;
  }
  // A variable left with its placeholder type is no characteristic: failed.
  if (variable.SetType(layout->TypedefHandle()) != DD_OK) {
    stack_.Append(DDMsgWarning, kMsgCharProperty, entry.Name(), "Type");
    return 1;
  }
  if (entry.object_type != kCharCurve && entry.object_type != kCharMap)
    return TypeScalar(entry, variable, *layout, *this, stack_);
  if (ModCommon().AlignmentDiffers(layout) != 0) {
    stack_.Append(DDMsgWarning, kMsgCharAlignment, entry.Name(),
                  entry.object_type == kCharMap ? "MAP" : "CURVE");
    return 1;
  }
  const QVCASAP2AxisSettingsFn axis_settings =
      [this](const QVCASAP2VariableDescription& described, int axis_number,
             QVCDDBlockVariable& block_variable, DDHandle component) {
        return WriteAxisSettings(described, axis_number, block_variable, component);
      };
  const int completed = CompleteComponents(variable, entry, *layout, axis_settings);
  if (completed != 0) return completed;
  return WriteWidths(entry, variable, *layout);
}
