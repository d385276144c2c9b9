// The properties of the axis points component ("AXIS_PTS_X", "AXIS_PTS_Y")
// of a CURVE or MAP axis that the characteristic describes itself.
#include "Handlers/characteristic_messages.h"
#include "Handlers/characteristics.h"
#include "Handlers/module_objects.h"

using namespace qvddapi;

namespace {

// Deposit flags: the MONOTONY code 0..3 gives 4, 8, 16, 32; DEPOSIT
// ABSOLUTE adds 1 and DIFFERENCE 2.
std::int32_t DepositFlags(const Asap2AxisDescr& axis) {
  std::int32_t flags = 0;
  if (axis.monotony != nullptr && *axis.monotony >= 0 && *axis.monotony <= 3)
    flags |= 4 << *axis.monotony;
  if (axis.deposit != nullptr && *axis.deposit == 0) flags |= 1;
  if (axis.deposit != nullptr && *axis.deposit == 1) flags |= 2;
  return flags;
}

}  // namespace

int QVCASAP2Characteristics::WriteAxisProperties(QVCDDVariable& component,
                                                 const Asap2Characteristic& record,
                                                 const Asap2AxisDescr& axis, int axis_number) {
  const std::uint16_t number = axis_number == 1 ? kMsgCharAxisXProperty : kMsgCharAxisYProperty;
  // Appends the axis message; returns 1, the result of an error.
  auto report = [&](const char* property) {
    message_stack_.Append(DDMsgWarning, number, record.name, property);
    return 1;
  };
  if (component.SetDescription("Axis points") != DD_OK) (void)report("Description");
  if (component.SetClass(ClassHandle(axis.read_only != nullptr ? kClassCalMess : kClassCal)) !=
      DD_OK)
    return report("Class");
  // A maximum of 0 or less is no width: reported and not written (never
  // wrapped to a huge one); storing the axis then refuses a STD_AXIS (8456).
  if (axis.max_axis_points <= 0)
    (void)report("Width");
  else if (component.SetWidth(static_cast<std::uint32_t>(axis.max_axis_points)) != DD_OK)
    return report("Width");
  if (SetLimits(component, &axis.lower_limit, &axis.upper_limit, 0) != 0) return report("Min/Max");
  if (axis.byte_order != nullptr && component.SetByteOrder(MapByteOrder(*axis.byte_order)) != DD_OK)
    return report("ByteOrder");
  if (axis.max_grad != nullptr && component.SetMaxGrad(*axis.max_grad) != DD_OK)
    (void)report("MaxGrad");
  if (axis.attribute == kAxisFix) {
    const int fixed = WriteFixedAxisValues(component, record, axis);
    if (fixed == 9)
      message_stack_.Append(DDMsgWarning, kMsgCharFixAxisDefault, record.name,
                            axis_number == 1 ? "AXIS_PTS_X" : "AXIS_PTS_Y");
    else if (fixed != 0)
      return report("Type or Value (FIX_AXIS case)");
  }
  if (axis.extended_limits != nullptr &&
      SetLimits(component, &axis.extended_limits[0], &axis.extended_limits[1], 1) != 0)
    (void)report("ExtendedMin/Max");
  if (axis.format != nullptr && component.SetFormat(NormalisedFormat(axis.format).c_str()) != DD_OK)
    return report("Format");
  if (component.SetDeposit(DepositFlags(axis)) != DD_OK) return report("Deposit");
  return 0;
}
