// Input quantities at module end: the source signal block variables of an
// axis point table's, curve's or map's value block.
#include "Handlers/source_signals.h"

#include <cstring>

#include "Handlers/axis_description.h"
#include "Handlers/characteristics.h"
#include "Handlers/module_end_messages.h"
#include "Handlers/module_objects.h"
#include "src/number_suffix.h"
#include "src/run_state.h"

using namespace qvddapi;

namespace {

constexpr char kNoInputQuantity[] = "NO_INPUT_QUANTITY";

// The input quantity of axis `axis` of `entry`; null when it has none.
const char* InputQuantity(const QVCASAP2VariableDescription& entry, int axis) {
  if (entry.axis_table != 0) return axis == 1 ? entry.input_quantity.c_str() : nullptr;
  if (axis == 2 && entry.object_type != kCharMap) return nullptr;
  const QVCASAP2AxisDescription* description = entry.Axis(axis);
  return description != nullptr ? description->input_quantity.c_str() : nullptr;
}

}  // namespace

int ResolveInputQuantities(const QVCASAP2VariableDescription& entry) {
  QVCDDBlock value_block(entry.value_block);
  int result = 0;
  for (int axis = 1; axis <= 2; ++axis) {
    const char* quantity = InputQuantity(entry, axis);
    if (quantity == nullptr || *quantity == '\0' || std::strcmp(quantity, kNoInputQuantity) == 0)
      continue;
    if (AddSourceSignal(value_block, quantity, axis) != 0) {
      PluginMessageStack().Append(DDMsgWarning, axis == 1 ? kMsgEndInputX : kMsgEndInputY,
                                  entry.Name(), quantity);
      result = 1;
    }
  }
  return result;
}

int AddSourceSignal(QVCDDBlock& value_block, const char* quantity, int number) {
  if (quantity == nullptr || (number != 1 && number != 2)) return 1;
  const A2LModuleObjects& o = ModuleObjects();
  const QVCDDVariable variable(o.variables.GetChildByPath(quantity, 1).GetHandle());
  const QVCDDBlock block(o.model_view.GetChildByPath(quantity, 1).GetHandle());
  const QVCDDBlockVariable first(block.GetFirstChild().GetHandle());
  // Both references are needed: a source signal naming only one of them
  // would point the other at nothing.
  if (!variable.IsValid() || !block.IsValid() || !first.IsValid()) return 1;
  char name[24] = "SourceSignal";
  if (number == 2) (void)AppendNumberSuffix(name, sizeof name, 2, kSuffixStyleParenthesised);
  DDStatus status = DD_OK;
  QVCDDBlockVariable signal = value_block.AddBlockVariable(name, &status, 0);
  if (status != DD_OK || !signal.IsValid()) return 1;
  if (signal.SetVariableRef(variable.GetHandle()) != DD_OK ||
      signal.SetBlockVariableRef(first.GetHandle()) != DD_OK) {
    (void)signal.Delete();
    return 1;
  }
  return 0;
}
