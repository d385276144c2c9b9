// Storing the AXIS_DESCR of a CURVE or MAP in its registry entry.
#include <memory>
#include <new>

#include "Handlers/characteristic_messages.h"
#include "Handlers/characteristics.h"

using namespace qvddapi;

// Builds a QVCASAP2AxisDescription from the AXIS_DESCR and stores it in slot number-1 of
// entry.axis. Returns 0 when stored, 1 when the number is out of range or memory runs out, and 7
// for a STD_AXIS without a positive point count; entry is left untouched in every failure.
int QVCASAP2Characteristics::StoreAxisDescription(const Asap2Characteristic& record,
                                                  const Asap2AxisDescr& axis, int number,
                                                  QVCASAP2VariableDescription& entry) {
  static const char* const kAxisNames[] = {"X-axis", "Y-axis", "Z-axis"};
  // number is 1-based, so 1..3 map to slots 0..2 and to kAxisNames; any other value would index
  // past both arrays.
  if (number < 1 || number > 3) {
    message_stack_.Append(DDMsgWarning, kMsgCharAxisNotStored, record.name);
    return 1;
  }
  if (axis.attribute == kAxisStd && axis.max_axis_points <= 0) {
    message_stack_.Append(DDMsgWarning, kMsgCharStdAxisNoPoints, record.name,
                          kAxisNames[number - 1]);
    return 7;
  }
  try {
    auto stored = std::make_shared<QVCASAP2AxisDescription>();
    stored->attribute = axis.attribute;
    if (axis.max_axis_points > 0) stored->max_axis_points = axis.max_axis_points;
    stored->fix_axis_kind = FixAxisParameterKind(axis);
    // A FIX_AXIS that gives none of the three parameter keywords is stored as the
    // FIX_AXIS_PAR_DIST kind.
    if (stored->fix_axis_kind == kFixAxisNone && axis.attribute == kAxisFix)
      stored->fix_axis_kind = kFixAxisParDist;
    stored->no_byte_order = axis.byte_order == nullptr ? 1 : 0;
    stored->no_deposit = axis.deposit == nullptr ? 1 : 0;
    stored->conversion_name = axis.conversion;
    stored->input_quantity = axis.input_quantity;
    if (axis.axis_pts_ref != nullptr) {
      stored->axis_pts_ref = axis.axis_pts_ref;
      stored->has_axis_pts_ref = true;
    }
    // The slot is assigned only after every field is set, so a bad_alloc while copying the strings
    // leaves the slot's earlier value in place.
    entry.axis[number - 1] = std::move(stored);
  } catch (const std::bad_alloc&) {
    message_stack_.Append(DDMsgWarning, kMsgCharAxisNotStored, record.name);
    return 1;
  }
  return 0;
}
