// The bit range of a VALUE or VAL_BLK at module end: start bit and bit count
// over the width of its record layout's function values.
#include "Handlers/characteristic_messages.h"
#include "Handlers/characteristic_writer.h"
#include "src/asap2_generic.h"

using namespace qvddapi;

namespace {

constexpr std::uint32_t kAnalysedWidth = 32;

}  // namespace

A2LBitRange FncValuesBitRange(QVCASAP2Generic& analyser, std::uint32_t width, bool has_mask,
                              std::uint32_t mask) {
  A2LBitRange range;
  if (width > kAnalysedWidth) {
    // A 64-bit value is used whole; a mask over it cannot be followed.
    range.bit_count = width;
    range.mask_wide = has_mask;
    return range;
  }
  std::int32_t start = -1;
  std::uint32_t count = 0;
  const std::int32_t bits = has_mask ? static_cast<std::int32_t>(mask) : 0;
  range.gaps = analyser.AnalyseBitMask(width, bits, &start, &count) == 0;
  if (start < 0) {
    // No set bit inside the width: nothing of the mask can be used, the
    // whole value is.
    range.gaps = true;
    range.bit_count = width;
    return range;
  }
  range.start_bit = static_cast<std::uint32_t>(start);
  range.bit_count = count;
  return range;
}

// Without a FNC_VALUES part the layout gives no width and nothing is written.
// "Type" is deleted and written again after the bit range, so that it follows
// them in the variable's properties.
int A2LCharacteristicWriter::WriteBitRange(const QVCASAP2VariableDescription& entry,
                                           QVCDDVariable& variable,
                                           const QVCASAP2RecordLayout& layout) {
  const QVCASAP2RecordLayoutComp* part = layout.FncValues();
  if (part == nullptr) return 0;
  const A2LBitRange range = FncValuesBitRange(handler_, static_cast<std::uint32_t>(part->BitSize()),
                                              entry.has_bit_mask != 0, entry.bit_mask);
  if (range.gaps) stack_.Append(DDMsgWarning, kMsgCharBitMaskGaps, entry.Name());
  if (range.mask_wide) stack_.Append(DDMsgWarning, kMsgCharWideBitMask, entry.Name());
  if (variable.DeleteProperty("Type") != DD_OK || variable.SetStartBit(range.start_bit) != DD_OK ||
      variable.SetNumberOfBits(range.bit_count) != DD_OK ||
      variable.SetType(layout.TypedefHandle()) != DD_OK) {
    stack_.Append(DDMsgWarning, kMsgCharProperty, entry.Name(), "BitMask");
    return 1;
  }
  return 0;
}
