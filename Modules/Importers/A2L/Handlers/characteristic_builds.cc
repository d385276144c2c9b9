// The type-specific builds of a characteristic: a scalar (VALUE, VAL_BLK,
// ASCII) is one typed variable; a CURVE or MAP is a structure with the
// components "FNC_VALUES", "AXIS_PTS_X" and, for a MAP, "AXIS_PTS_Y".
#include "Handlers/characteristic_messages.h"
#include "Handlers/characteristics.h"

using namespace qvddapi;

int QVCASAP2Characteristics::BuildScalar(const Asap2Characteristic& record,
                                         QVCASAP2VariableDescription& /*entry*/) {
  const char* name = record.name;
  (void)variable_.SetType(float64_dummy_);
  // A NUMBER of 0 or less is no width: reported, never wrapped to a huge one.
  DDStatus width = DD_OK;
  if (record.number == nullptr)
    width = variable_.SetWidthToEmpty();
  else if (*record.number > 0)
    width = variable_.SetWidth(static_cast<std::uint32_t>(*record.number));
  else
    width = DD_ERR_INVALID_ARGUMENT;
  if (width != DD_OK) message_stack_.Append(DDMsgWarning, kMsgCharProperty, name, "Width");
  if (WriteCcpDeviceAddress(variable_, record.if_data) != DD_OK)
    message_stack_.Append(DDMsgWarning, kMsgCharProperty, name, "IF_DATA");
  return WriteProperties(variable_, record, 0);
}

DDHandle QVCASAP2Characteristics::AddDummyComponent(const char* name, const char* char_name) {
  DDStatus status = DD_OK;
  component_ = variable_.AddComponent(name, &status);
  if (status != DD_OK || !component_.IsValid() || component_.SetType(float64_dummy_) != DD_OK) {
    message_stack_.Append(DDMsgWarning, kMsgCharComponent, char_name, name);
    return kDDNoHandle;
  }
  return component_.GetHandle();
}

int QVCASAP2Characteristics::BuildCurveOrMap(const Asap2Characteristic& record,
                                             QVCASAP2VariableDescription& entry) {
  const char* name = record.name;
  (void)variable_.SetType(struct_dummy_);
  if (WriteProperties(variable_, record, 1) != 0) return 1;
  if (variable_.AddComponents() != DD_OK) {
    message_stack_.Append(DDMsgWarning, kMsgCharComponents, name);
    return 1;
  }
  entry.components = variable_.GetChildByPath("Components", 1).GetHandle();
  DDStatus status = DD_OK;
  component_ = variable_.AddComponent("FNC_VALUES", &status);
  if (status != DD_OK || !component_.IsValid()) {
    message_stack_.Append(DDMsgWarning, kMsgCharComponent, name, "FNC_VALUES");
    return 1;
  }
  entry.fnc_values = component_.GetHandle();
  (void)component_.SetType(float64_dummy_);
  if (WriteProperties(component_, record, 0) != 0) return 1;

  const Asap2AxisDescr& x_axis = *record.axis_descr;
  entry.axis_pts_x = AddDummyComponent("AXIS_PTS_X", name);
  if (entry.axis_pts_x == kDDNoHandle) return 1;
  if (BuildAxis(record, x_axis, entry.axis_pts_x, 1) != 0) return 1;
  if (record.type != kCharMap) return 0;

  entry.axis_pts_y = AddDummyComponent("AXIS_PTS_Y", name);
  if (entry.axis_pts_y == kDDNoHandle) return 1;
  return BuildAxis(record, *x_axis.next, entry.axis_pts_y, 2);
}

int QVCASAP2Characteristics::BuildAxis(const Asap2Characteristic& record,
                                       const Asap2AxisDescr& axis, DDHandle component,
                                       int axis_number) {
  if (axis.axis_pts_ref != nullptr) {
    // A placeholder: the module end references the shared axis in its place
    // and then deletes it.
    deletion_list_.push_back(component);
    return 0;
  }
  component_.SetHandle(component);
  return WriteAxisProperties(component_, record, axis, axis_number) == 1 ? 1 : 0;
}
