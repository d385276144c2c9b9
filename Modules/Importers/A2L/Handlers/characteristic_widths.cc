// The widths of a CURVE or MAP at module end: the number of axis points of
// each axis, from the record layout's fixed count or the axis description.
#include "Handlers/axis_description.h"
#include "Handlers/characteristic_messages.h"
#include "Handlers/characteristic_writer.h"
#include "Handlers/characteristics.h"

using namespace qvddapi;

namespace {

// The point count of axis `axis` (0 X, 1 Y): the layout's fixed count when
// at least 1, else the axis description's maximum; 0 when neither gives one.
std::uint32_t AxisPointCount(const QVCASAP2VariableDescription& entry,
                             const QVCASAP2RecordLayout& layout, int axis) {
  const std::int32_t fixed = layout.FixNoAxisPts(axis);
  if (fixed >= 1) return static_cast<std::uint32_t>(fixed);
  const QVCASAP2AxisDescription* description = entry.Axis(axis + 1);
  if (description == nullptr || description->max_axis_points < 1) return 0;
  return static_cast<std::uint32_t>(description->max_axis_points);
}

}  // namespace

bool CurveOrMapWidths(const QVCASAP2VariableDescription& entry, const QVCASAP2RecordLayout& layout,
                      A2LCurveWidths* widths) {
  widths->nx = AxisPointCount(entry, layout, 0);
  widths->ny = entry.object_type == kCharMap ? AxisPointCount(entry, layout, 1) : 0;
  return widths->nx >= 1 && (entry.object_type != kCharMap || widths->ny >= 1);
}

// A CURVE: FNC_VALUES and AXIS_PTS_X nx. A MAP: FNC_VALUES the array width
// [nx, ny], X first like the layout typedef's FNC_VALUES (one order for
// every "ArrayWidth" of the dictionary), AXIS_PTS_X nx, AXIS_PTS_Y ny.
int A2LCharacteristicWriter::WriteWidths(const QVCASAP2VariableDescription& entry,
                                         QVCDDVariable& variable,
                                         const QVCASAP2RecordLayout& layout) {
  A2LCurveWidths widths;
  bool written = CurveOrMapWidths(entry, layout, &widths);
  const QVCDDObject components = variable.GetChildByPath("Components", 1);
  QVCDDVariable fnc_values(components.GetChildByPath("FNC_VALUES", 1).GetHandle());
  QVCDDVariable x_points(components.GetChildByPath("AXIS_PTS_X", 1).GetHandle());
  if (written && entry.object_type == kCharMap) {
    const std::uint32_t dims[2] = {widths.nx, widths.ny};
    QVCDDVariable y_points(components.GetChildByPath("AXIS_PTS_Y", 1).GetHandle());
    written = fnc_values.SetArrayWidth(dims, 2) == DD_OK && x_points.SetWidth(widths.nx) == DD_OK &&
              y_points.SetWidth(widths.ny) == DD_OK;
  } else if (written) {
    written = fnc_values.SetWidth(widths.nx) == DD_OK && x_points.SetWidth(widths.nx) == DD_OK;
  }
  if (written) return 0;
  stack_.Append(DDMsgWarning, kMsgCharWidths, entry.Name());
  return 1;
}
