// The module-end writer of QVCASAP2AxisPts: every axis point table of the
// MODULE gets the module's byte order and deposit where it has none of its
// own, the typedef and components of its record layout, its width, its
// scaling and its input quantity. An entry that cannot be completed is handed
// to MarkForDeletion; its objects go with the module end's DeleteMarked.
//
// Layouts and scalings are found through their handlers' name maps (first of
// each name), so the writer is linear in the number of tables.
#include "Handlers/axis_pts.h"
#include "Handlers/component_completion.h"
#include "Handlers/module_end_messages.h"
#include "Handlers/source_signals.h"
#include "src/handler_instances.h"
#include "src/paint_pump.h"

using namespace qvddapi;

int QVCASAP2AxisPts::WriteEntries() {
  const std::int32_t byte_order = ModCommon().GetModuleByteOrder();
  const std::int32_t deposit = ModCommon().GetDepositMode();
  for (const QVCASAP2VariableDescription& entry : entries_) {
    PumpPaintMessages();
    if (variable_.ConnectToDDObject(entry.variable) != DD_OK) {
      message_stack_.Append(DDMsgWarning, kMsgEndInvalid, kEndAxisPtsText, entry.Name());
      continue;
    }
    component_.SetHandle(entry.axis_pts_x);
    const bool failed = WriteModuleSettings(entry, byte_order, deposit) || WriteLayout(entry) ||
                        WriteScaling(entry);
    if (failed)
      MarkForDeletion(entry);
    else
      (void)ResolveInputQuantities(entry);
  }
  variable_.SetHandle(kDDNoHandle);
  component_.SetHandle(kDDNoHandle);
  return 0;
}

bool QVCASAP2AxisPts::WriteModuleSettings(const QVCASAP2VariableDescription& entry,
                                          std::int32_t byte_order, std::int32_t deposit) {
  const char* name = entry.Name();
  if (entry.module_byte_order != 0 &&
      (variable_.SetByteOrder(byte_order) | component_.SetByteOrder(byte_order)) != DD_OK) {
    message_stack_.Append(DDMsgWarning, kMsgEndRequired, name, "ByteOrder");
    return true;
  }
  if (entry.no_deposit_mode == 0) return false;
  if (deposit == kDepositDifference) {
    message_stack_.Append(DDMsgWarning, kMsgEndDepositDifference, name);
    return true;
  }
  if (component_.SetDeposit(deposit) != DD_OK)
    message_stack_.Append(DDMsgWarning, kMsgEndOptional, name, "Deposit");
  return false;
}

bool QVCASAP2AxisPts::WriteLayout(const QVCASAP2VariableDescription& entry) {
  const char* name = entry.Name();
  const QVCASAP2RecordLayout* layout = Typedefs().FindLayout(entry.deposit_name.c_str());
  if (layout == nullptr) {
    message_stack_.Append(DDMsgWarning, kMsgEndNoLayout, name, entry.deposit_name.c_str());
    return true;
  }
  if (ModCommon().AlignmentDiffers(layout) != 0) {
    message_stack_.Append(DDMsgWarning, kMsgEndAlignment, name, "AXIS_PTS");
    return true;
  }
  // Without its layout's typedef the table would keep its placeholder type.
  if (variable_.SetType(layout->TypedefHandle()) != DD_OK) {
    message_stack_.Append(DDMsgWarning, kMsgEndProperty, name, "Type");
    return true;
  }
  if (CompleteComponents(variable_, entry, *layout, nullptr) != 0) return true;
  const std::int32_t fixed = layout->FixNoAxisPts(0);
  const std::int32_t width = fixed >= 1 ? fixed : entry.max_axis_points;
  if (width < 1 || component_.SetWidth(static_cast<std::uint32_t>(width)) != DD_OK) {
    message_stack_.Append(DDMsgWarning, kMsgEndWidth, name);
    return true;
  }
  return false;
}

bool QVCASAP2AxisPts::WriteScaling(const QVCASAP2VariableDescription& entry) {
  const char* name = entry.Name();
  const QVCASAP2Scaling* scaling = Scalings().FindScaling(entry.conversion_name.c_str());
  if (scaling == nullptr) {
    message_stack_.Append(DDMsgWarning, kMsgEndNoScaling, name, entry.conversion_name.c_str());
    return true;
  }
  if (component_.SetScaling(scaling->Handle()) != DD_OK) {
    message_stack_.Append(DDMsgWarning, kMsgEndRequired, name, "Scaling");
    return true;
  }
  return false;
}
