// The properties of an axis point table's variable and of its "AXIS_PTS_X"
// component, in their fixed order. A failed optional property appends 8460
// and the sequence goes on; a failed required one appends 8461 and ends it
// (result 1), except the address, which only reports.
#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "Handlers/axis_pts.h"
#include "Handlers/axis_pts_messages.h"
#include "Handlers/characteristics.h"
#include "Handlers/module_objects.h"
#include "src/handler_instances.h"

using namespace qvddapi;

namespace {

constexpr char kComponentName[] = "AXIS_PTS_X";

// The DISPLAY_IDENTIFIER text; null when the record has none.
const char* DisplayIdentifier(const Asap2AxisPts& record) {
  // display_identifier points to the text pointer and is dereferenced only when present.
  return record.display_identifier != nullptr ? *record.display_identifier : nullptr;
}

}  // namespace

// Types and describes the struct variable and sets its address, then creates its Components child
// and the single AXIS_PTS_X component, filling entry.components and entry.axis_pts_x on the way.
// Returns 1 when either child cannot be made; otherwise it returns the result of
// WriteComponentProperties.
int QVCASAP2AxisPts::WriteProperties(const Asap2AxisPts& record,
                                     QVCASAP2VariableDescription& entry) {
  const char* name = record.name;
  const auto warning = [&](DDStatus status, const char* property) {
    if (status != DD_OK) message_stack_.Append(DDMsgWarning, kMsgAxisPtsOptional, name, property);
  };
  (void)variable_.SetType(Typedefs().GetStructDummy());
  warning(variable_.SetDescription(record.long_identifier), "Description");
  if (DisplayIdentifier(record) != nullptr)
    warning(variable_.SetDisplayIdentifier(DisplayIdentifier(record)), "DisplayIdentifier");
  // 12 bytes hold the up to 8 hex digits of a 32-bit address plus the terminator; for example,
  // address 0x1F000 is written as "1f000".
  char address[12];
  std::snprintf(address, sizeof address, "%" PRIx32, record.address);
  // A missing address is reported; the table is still usable.
  if ((variable_.SetAddress(address) | symbol_.SetAddress(address)) != DD_OK)
    message_stack_.Append(DDMsgWarning, kMsgAxisPtsRequired, name, "Address");
  // Both the entry's components handle and the AXIS_PTS_X component depend on this Components
  // child.
  if (variable_.AddComponents() != DD_OK) {
    message_stack_.Append(DDMsgWarning, kMsgAxisPtsComponents, name);
    return 1;
  }
  entry.components = variable_.GetChildByPath("Components", 1).GetHandle();
  DDStatus status = DD_OK;
  component_ = variable_.AddComponent(kComponentName, &status, 0);
  if (status != DD_OK || !component_.IsValid()) {
    message_stack_.Append(DDMsgWarning, kMsgAxisPtsComponent, name, kComponentName);
    return 1;
  }
  entry.axis_pts_x = component_.GetHandle();
  return WriteComponentProperties(record);
}

// Writes the component's properties. Class, width, min/max and byte order are required: a failure
// appends 8461 and returns 1. The other properties only append 8460 and the sequence goes on.
int QVCASAP2AxisPts::WriteComponentProperties(const Asap2AxisPts& record) {
  const char* name = record.name;
  const auto warning = [&](DDStatus status, const char* property) {
    if (status != DD_OK) message_stack_.Append(DDMsgWarning, kMsgAxisPtsOptional, name, property);
  };
  // True (after 8461) when a required property failed.
  const auto error = [&](DDStatus status, const char* property) {
    if (status == DD_OK) return false;
    message_stack_.Append(DDMsgWarning, kMsgAxisPtsRequired, name, property);
    return true;
  };
  QVCDDVariable& c = component_;
  (void)c.SetType(Typedefs().GetFloat64Dummy());
  // READ_ONLY gives the display class. A missing calibration access or code 0 gives the
  // calibration class, and code 1 gives display. Any other code leaves -1, so no class is set.
  int access = -1;  // no class for an unknown calibration access code
  if (record.read_only != nullptr)
    access = kClassDisp;
  else if (record.calibration_access == nullptr || *record.calibration_access == 0)
    access = kClassCal;
  else if (*record.calibration_access == 1)
    access = kClassDisp;
  if (access >= 0 && error(c.SetClass(variable_classes_[access]), "Class")) return 1;
  if (error(c.SetWidth(record.max_axis_points), "Width")) return 1;
  warning(c.SetValueToEmpty(), "Value");
  // SetLimits returns an int rather than a DDStatus, so 0 maps to DD_OK and anything else to 1 for
  // error() to report.
  if (error(SetLimits(c, &record.lower_limit, &record.upper_limit, 0) == 0 ? DD_OK : 1, "Min/Max"))
    return 1;
  if (record.byte_order != nullptr) {
    const std::int32_t order = MapByteOrder(*record.byte_order);
    // The two statuses are ORed, so a failure on either the variable or the component counts as a
    // failure.
    if (error(variable_.SetByteOrder(order) | c.SetByteOrder(order), "ByteOrder")) return 1;
  }
  if (DisplayIdentifier(record) != nullptr)
    warning(c.SetDisplayIdentifier(DisplayIdentifier(record)), "DisplayIdentifier");
  warning(c.SetCurrentValueToEmpty(), "CurrentValue");
  // MAX_DIFF is stored as its absolute value; for example, -0.5 becomes 0.5.
  warning(c.SetMaxDiff(std::fabs(record.max_diff)), "MaxDiff");
  const double* extended = record.extended_limits;
  // Without EXTENDED_LIMITS, the ordinary limits are written again as the extended ones (last
  // argument 1).
  warning(SetLimits(c, extended != nullptr ? &extended[0] : &record.lower_limit,
                    extended != nullptr ? &extended[1] : &record.upper_limit, 1) == 0
              ? DD_OK
              : 1,
          "ExtendedMin/Max");
  // Deposit codes 0 and 1 become flags 1 and 2, and other codes set nothing. OnAxisPts refuses
  // code 1 before CreateTable, so only code 0 reaches this point.
  if (record.deposit_mode != nullptr && (*record.deposit_mode == 0 || *record.deposit_mode == 1))
    warning(c.SetDeposit(*record.deposit_mode == 0 ? 1 : 2), "Deposit");
  if (record.format != nullptr)
    warning(c.SetFormat(QVCASAP2Characteristics::NormalisedFormat(record.format).c_str()),
            "Format");
  // The result is 0 even when optional properties failed; only their warnings remain.
  return 0;
}
