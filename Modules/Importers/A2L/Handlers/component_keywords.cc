// The "Keywords" list of a variable or component at module end, with the
// address mode and, for FNC_VALUES, the bit range it goes with.
#include "Handlers/component_keywords.h"

#include <string_view>

#include "Handlers/axis_description.h"
#include "Handlers/characteristics.h"
#include "Handlers/module_end_messages.h"
#include "src/handler_instances.h"
#include "src/run_state.h"

using namespace qvddapi;

namespace {

// FNC_VALUES of a characteristic with BIT_MASK other than a VALUE or VAL_BLK
// (those get their bits from the typing step): the mask's bit range over the
// part's width. A mask without a set bit inside the width is reported like
// one with gaps and covers the whole width (a mask of 0 covers it silently).
void WriteBitRange(QVCDDVariable& object, const QVCASAP2RecordLayoutComp& part,
                   const QVCASAP2VariableDescription& entry) {
  QVCDDMsgStack& stack = PluginMessageStack();
  const std::uint32_t width = std::uint32_t(part.BitSize());
  std::int32_t start = -1;
  std::uint32_t bits = 0;
  const int contiguous =
      ParserHelper().AnalyseBitMask(width, std::int32_t(entry.bit_mask), &start, &bits);
  const bool no_bit_inside = start < 0;
  if (no_bit_inside) {
    start = 0;
    bits = width;
  }
  if (contiguous == 0 || no_bit_inside)
    stack.Append(DDMsgWarning, kMsgEndBitMaskGaps, entry.Name());
  if (object.SetStartBit(std::uint32_t(start)) != DD_OK || object.SetNumberOfBits(bits) != DD_OK)
    stack.Append(DDMsgWarning, kMsgEndProperty, entry.Name(), "BitMask");
}

bool AddFncValues(QVCDDVariable& object, QVCListOfCharBuffers& list,
                  const QVCASAP2RecordLayout* layout, const QVCASAP2VariableDescription& entry) {
  const QVCASAP2RecordLayoutComp* part = layout != nullptr ? layout->FncValues() : nullptr;
  if (part == nullptr) return true;
  if (entry.has_bit_mask != 0 && entry.axis_table == 0 && entry.object_type != kCharValue &&
      entry.object_type != kCharValBlk)
    WriteBitRange(object, *part, entry);
  if (part->IndexMode() != nullptr && !list.AddToTail(part->IndexMode())) return false;
  if (object.SetAddressMode(part->AddressMode()) != DD_OK)
    PluginMessageStack().Append(DDMsgWarning, kMsgEndFncValues, entry.Name(), "AddressMode");
  return true;
}

// AXIS_PTS_X (axis 1) or AXIS_PTS_Y (axis 2).
bool AddAxis(int axis, QVCDDVariable& object, QVCListOfCharBuffers& list,
             const QVCASAP2RecordLayout* layout, const QVCASAP2VariableDescription& entry) {
  const QVCASAP2RecordLayoutComp* part = nullptr;
  if (layout != nullptr) part = axis == 1 ? layout->AxisPtsX() : layout->AxisPtsY();
  const char* index_order = part != nullptr ? part->IndexMode() : nullptr;
  bool added = true;
  if (entry.axis_table != 0) added = list.AddToTail("STD_AXIS");
  if (part != nullptr && object.SetAddressMode(part->AddressMode()) != DD_OK)
    PluginMessageStack().Append(DDMsgWarning, axis == 1 ? kMsgEndAxisX : kMsgEndAxisY, entry.Name(),
                                "AddressMode");
  if (const QVCASAP2AxisDescription* description = entry.Axis(axis)) {
    added = added && list.AddToTail(AxisAttributeName(description->attribute));
    if (index_order != nullptr) added = added && list.AddToTail(index_order);
    if (description->fix_axis_kind != kFixAxisNone)
      added = added && list.AddToTail(FixAxisKindName(description->fix_axis_kind));
  }
  if (entry.axis_table != 0 && index_order != nullptr) added = added && list.AddToTail(index_order);
  return added;
}

}  // namespace

int WriteComponentKeywords(QVCDDVariable& object, const char* name,
                           const QVCASAP2RecordLayout* layout,
                           const QVCASAP2VariableDescription& entry) {
  const std::string_view part(name != nullptr ? name : "");
  const bool reserved = part.find("RESERVED") != std::string_view::npos;
  QVCListOfCharBuffers list(reserved ? "RESERVED" : name);
  bool built = true;
  if (part == "FNC_VALUES")
    built = AddFncValues(object, list, layout, entry);
  else if (part == "AXIS_PTS_X")
    built = AddAxis(1, object, list, layout, entry);
  else if (part == "AXIS_PTS_Y")
    built = AddAxis(2, object, list, layout, entry);
  if (!built) return 1;
  return object.SetKeywords(&list) != DD_OK ? 1 : 0;
}
