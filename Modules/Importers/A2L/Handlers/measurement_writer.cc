// The module-end writer of QVCASAP2Measurements: every entry of the MODULE
// gets its scaling and, without a BYTE_ORDER of its own, the module byte
// order; entries whose attachment failed are marked for deletion.
#include "Handlers/measurement_messages.h"
#include "Handlers/measurements.h"
#include "src/handler_instances.h"
#include "src/paint_pump.h"

using namespace qvddapi;

int QVCASAP2Measurements::WriteEntries() {
  const std::int32_t byte_order = ModCommon().GetModuleByteOrder();
  const QVCASAP2Scalings& scalings = Scalings();
  const int scaling_count = scalings.GetScalingCount();
  for (const QVCASAP2VariableDescription& entry : registry_) {
    PumpPaintMessages();
    if (variable_.ConnectToDDObject(entry.variable) != DD_OK) {
      message_stack_.Append(DDMsgWarning, kMsgMeasInvalid, kMeasVariableText, entry.Name());
      continue;
    }
    bool failed = false;
    // No scaling of that name and no scalings at all are the same problem:
    // the variable would be left without the conversion the file gives it.
    const QVCASAP2Scaling* scaling =
        scaling_count > 0 ? scalings.FindScaling(entry.conversion_name.c_str()) : nullptr;
    if (scaling == nullptr) {
      message_stack_.Append(DDMsgWarning, kMsgMeasNoScaling, entry.Name(),
                            entry.conversion_name.c_str());
      failed = true;
    } else if (variable_.SetScaling(scaling->Handle()) != DD_OK) {
      message_stack_.Append(DDMsgWarning, kMsgMeasRequiredProperty, entry.Name(), "Scaling");
      failed = true;
    }
    if (!failed && entry.module_byte_order != 0 && variable_.SetByteOrder(byte_order) != DD_OK) {
      message_stack_.Append(DDMsgWarning, kMsgMeasRequiredProperty, entry.Name(), "ByteOrder");
      failed = true;
    }
    if (failed) MarkForDeletion(entry);
  }
  variable_.SetHandle(kDDNoHandle);
  return 0;
}
