// The module-end writer of the characteristics handler: one pass over the
// registry; each entry gets the module byte order, its scalings, its typing
// by record layout and its input quantities, or is marked for deletion.
#include "Handlers/characteristic_writer.h"

#include "Handlers/characteristic_messages.h"
#include "Handlers/characteristics.h"
#include "Handlers/module_objects.h"
#include "Handlers/source_signals.h"
#include "src/handler_instances.h"
#include "src/paint_pump.h"

using namespace qvddapi;

A2LCharacteristicWriter::A2LCharacteristicWriter(QVCASAP2Generic& handler)
    : handler_(handler),
      stack_(handler.MessageStack()),
      blocks_(ModuleObjects().model_view),
      variables_(ModuleObjects().variables),
      byte_order_(ModCommon().GetModuleByteOrder()),
      deposit_(ModCommon().GetDepositMode()) {}

// Entries without BYTE_ORDER take the module's, a CURVE or MAP also on its
// function values (the axes get theirs with the axis settings).
int A2LCharacteristicWriter::WriteByteOrder(const QVCASAP2VariableDescription& entry,
                                            QVCDDVariable& variable) {
  if (entry.module_byte_order == 0) return 0;
  bool written = variable.SetByteOrder(byte_order_) == DD_OK;
  if (written && (entry.object_type == kCharCurve || entry.object_type == kCharMap)) {
    QVCDDVariable fnc_values(
        QVCDDObject(entry.components).GetChildByPath("FNC_VALUES", 1).GetHandle());
    written = fnc_values.SetByteOrder(byte_order_) == DD_OK;
  }
  if (written) return 0;
  stack_.Append(DDMsgWarning, kMsgCharProperty, entry.Name(), "ByteOrder");
  return 1;
}

int A2LCharacteristicWriter::WriteEntry(const QVCASAP2VariableDescription& entry) {
  QVCDDVariable variable;
  if (variable.ConnectToDDObject(entry.variable) != DD_OK) {
    stack_.Append(DDMsgWarning, kMsgCharNoVariable, kCharVariableText, entry.Name());
    return kNoVariable;
  }
  // Each step needs the one before: a failed entry is not written further.
  if (WriteByteOrder(entry, variable) != 0 || WriteScalings(entry, variable) != 0 ||
      TypeByLayout(entry, variable) != 0)
    return kFailed;
  // An input quantity that cannot be referenced is reported; the
  // characteristic itself is complete and stays.
  if (entry.object_type == kCharCurve || entry.object_type == kCharMap)
    (void)ResolveInputQuantities(entry);
  return kDone;
}

int QVCASAP2Characteristics::WriteEntries() {
  A2LCharacteristicWriter writer(*this);
  for (const QVCASAP2VariableDescription& entry : entries_) {
    PumpPaintMessages();
    if (writer.WriteEntry(entry) == A2LCharacteristicWriter::kFailed) MarkForDeletion(entry);
  }
  return 0;
}
