// The module-end writer of the characteristics handler: every characteristic
// of the MODULE gets the module byte order, its scalings, the typedef of its
// record layout with the layout's components, the module-end settings of its
// own axes or the references to its shared axes, its widths and its input
// quantities. An entry that cannot be completed is reported and handed back
// to the handler, which marks it for deletion.
//
// One writer lives for one module end (QVCASAP2Characteristics::WriteEntries):
// it reads the module settings once. Layouts and scalings are found through
// their handlers' name maps, so one entry costs O(its components).
#pragma once

#include <cstdint>

#include "Handlers/record_layout.h"
#include "Handlers/variable_description.h"
#include "qvddapi/qvddapi.h"

class QVCASAP2Generic;

// Start bit and bit count of the function values of a VALUE or VAL_BLK.
struct A2LBitRange {
  std::uint32_t start_bit = 0;
  std::uint32_t bit_count = 0;
  bool gaps = false;       // the mask has gaps (or no set bit inside the width)
  bool mask_wide = false;  // a BIT_MASK over values wider than 32 bits: ignored
};

// The bit range of values `width` bits wide with the entry's mask (`has_mask`
// false: the whole width). Above 32 bits the whole width is used; a mask with
// no set bit inside the width counts as a mask with gaps over the whole width.
A2LBitRange FncValuesBitRange(QVCASAP2Generic& analyser, std::uint32_t width, bool has_mask,
                              std::uint32_t mask);

// The point counts of a CURVE (nx) or MAP (nx, ny): FIX_NO_AXIS_PTS_X/_Y of
// the layout when at least 1, else the maximum number of points of axis
// description 1/2. False when an axis description is missing or a count is
// below 1.
struct A2LCurveWidths {
  std::uint32_t nx = 0;
  std::uint32_t ny = 0;
};
bool CurveOrMapWidths(const QVCASAP2VariableDescription& entry, const QVCASAP2RecordLayout& layout,
                      A2LCurveWidths* widths);

class A2LCharacteristicWriter {
 public:
  // Results of WriteEntry.
  enum : int { kDone = 0, kFailed = 1, kNoVariable = 2 };

  // Appends to `handler`'s message stack and uses its bit mask analysis;
  // reads the module byte order and deposit from MOD_COMMON.
  explicit A2LCharacteristicWriter(QVCASAP2Generic& handler);

  // Byte order, scalings, typing, input quantities of one entry. kDone;
  // kFailed after the messages (the caller marks the entry for deletion);
  // kNoVariable after 8551 when the entry's variable is gone (left alone).
  int WriteEntry(const QVCASAP2VariableDescription& entry);

  // The scalings of the variable (VALUE, VAL_BLK, ASCII) or of FNC_VALUES
  // and each axis component. 0, or 1 after 8436 / 8454.
  int WriteScalings(const QVCASAP2VariableDescription& entry, qvddapi::QVCDDVariable& variable);
  // The record layout's typedef, bit range or components, keywords and
  // widths. 0, or non-zero after the messages of the failing step.
  int TypeByLayout(const QVCASAP2VariableDescription& entry, qvddapi::QVCDDVariable& variable);
  // Start bit and bit count of a VALUE or VAL_BLK from its layout's
  // FNC_VALUES part, with the type written again. 0, or 1 after 8436.
  int WriteBitRange(const QVCASAP2VariableDescription& entry, qvddapi::QVCDDVariable& variable,
                    const QVCASAP2RecordLayout& layout);
  // The module-end settings of the axis component `component` of axis
  // `axis_number` (1 to 3; others do nothing), or the shared axis that its
  // block variable stands for. 0, or 1 after the messages.
  int WriteAxisSettings(const QVCASAP2VariableDescription& entry, int axis_number,
                        qvddapi::QVCDDBlockVariable& block_variable, qvddapi::DDHandle component);
  // Widths of FNC_VALUES and the axis components. 0, or 1 after 8443.
  int WriteWidths(const QVCASAP2VariableDescription& entry, qvddapi::QVCDDVariable& variable,
                  const QVCASAP2RecordLayout& layout);

 private:
  int WriteScaling(const QVCASAP2VariableDescription& entry, qvddapi::QVCDDVariable& variable,
                   const char* component, int axis_number);
  int ReferenceSharedAxis(const QVCASAP2VariableDescription& entry, int axis_number,
                          const char* reference, qvddapi::QVCDDBlockVariable& block_variable);
  int WriteByteOrder(const QVCASAP2VariableDescription& entry, qvddapi::QVCDDVariable& variable);

  QVCASAP2Generic& handler_;
  qvddapi::QVCDDMsgStack stack_;
  qvddapi::QVCDDBlockGroup blocks_;
  qvddapi::QVCDDVariableGroup variables_;
  std::int32_t byte_order_ = 0;
  std::int32_t deposit_ = 1;
};
