// The axes of a CURVE or MAP at module end: an own axis without BYTE_ORDER
// or DEPOSIT takes the module's; an axis taken from an AXIS_PTS (COM_AXIS)
// makes the axis block variable stand for that table's value.
#include "Handlers/axis_description.h"
#include "Handlers/characteristic_messages.h"
#include "Handlers/characteristic_writer.h"
#include "Handlers/mod_common.h"

using namespace qvddapi;

namespace {

// Block type of an axis point table's value block.
constexpr std::int32_t kAxisPtsBlockType = 209;

const char* const kAxisComponentNames[] = {"AXIS_PTS_X", "AXIS_PTS_Y", "AXIS_PTS_Z"};

std::uint16_t AxisMessage(int axis_number) {
  return static_cast<std::uint16_t>(kMsgCharAxisXProperty + (axis_number - 1));
}

}  // namespace

int A2LCharacteristicWriter::WriteAxisSettings(const QVCASAP2VariableDescription& entry,
                                               int axis_number, QVCDDBlockVariable& block_variable,
                                               DDHandle component) {
  // The component the characteristic made for an axis names that axis,
  // whatever position the completion found it at.
  for (int number = 1; number <= 3; ++number)
    if (component != kDDNoHandle && component == entry.AxisComponent(number)) axis_number = number;
  if (axis_number < 1 || axis_number > 3 || entry.axis_table != 0) return 0;
  const QVCASAP2AxisDescription* axis = entry.Axis(axis_number);
  if (axis == nullptr) return 0;
  if (axis->AxisPtsRef() != nullptr)
    return ReferenceSharedAxis(entry, axis_number, axis->AxisPtsRef(), block_variable);
  const std::uint16_t message = AxisMessage(axis_number);
  QVCDDVariable points(component);
  if (axis->no_byte_order != 0 && points.SetByteOrder(byte_order_) != DD_OK) {
    stack_.Append(DDMsgWarning, message, entry.Name(), "ByteOrder");
    stack_.Append(DDMsgWarning, kMsgCharDeleted, kCharVariableText, entry.Name());
    return 1;
  }
  if (axis->no_deposit == 0) return 0;
  // A fixed axis has no points in memory: how they would be stored does not
  // matter, so a module deposit of DIFFERENCE cannot make it unreadable.
  if (deposit_ == kDepositDifference && axis->attribute == kAxisFix) return 0;
  if (deposit_ == kDepositDifference) {
    stack_.Append(DDMsgWarning, kMsgCharAxisNoDeposit, entry.Name(),
                  kAxisComponentNames[axis_number - 1]);
    return 1;
  }
  // The monotony flags written when the characteristic was read stay; the
  // module's deposit is added to them.
  std::int32_t flags = 0;
  DDStatus status = points.GetDeposit(&flags);
  if (status == DD_ERR_NOT_FOUND) {
    flags = 0;
    status = DD_OK;
  }
  if (status != DD_OK || points.SetDeposit(flags | deposit_) != DD_OK) {
    stack_.Append(DDMsgWarning, message, entry.Name(), "Deposit");
    return 1;
  }
  return 0;
}

// The axis block variable refers to the first block variable ("Value") of
// the AXIS_PTS's value block and to its variable. Only an axis point table's
// block counts: a MEASUREMENT or CHARACTERISTIC of that name is no shared axis.
int A2LCharacteristicWriter::ReferenceSharedAxis(const QVCASAP2VariableDescription& entry,
                                                 int axis_number, const char* reference,
                                                 QVCDDBlockVariable& block_variable) {
  const QVCDDBlock block(blocks_.GetChildByPath(reference, 1).GetHandle());
  std::int32_t block_type = 0;
  if (!block.IsValid() || block.ReadInt32ScalarFromDDK("BlockType", &block_type) != DD_OK ||
      block_type != kAxisPtsBlockType) {
    stack_.Append(DDMsgWarning,
                  static_cast<std::uint16_t>(kMsgCharNoSharedAxisX + (axis_number - 1)),
                  entry.Name(), reference);
    return 1;
  }
  const DDHandle value = block.GetFirstChild().GetHandle();
  const DDHandle variable = variables_.GetChildByPath(reference, 1).GetHandle();
  if (block_variable.SetBlockVariableRef(value) != DD_OK ||
      block_variable.SetVariableRef(variable) != DD_OK) {
    stack_.Append(DDMsgWarning, AxisMessage(axis_number), entry.Name(), "Reference to shared axis");
    return 1;
  }
  return 0;
}
