// AlignmentDiffers: whether a RECORD_LAYOUT places a data type it uses at an
// alignment other than the module's (MOD_COMMON), which the module-end
// writers cannot represent.
#include "Handlers/mod_common.h"
#include "Handlers/record_layout.h"

namespace {

// Each alignment of a layout and the parser data type codes it governs:
// byte UBYTE, SBYTE; word UWORD, SWORD; long ULONG, SLONG; FLOAT32_IEEE;
// FLOAT64_IEEE.
struct AlignedTypes {
  int which;
  std::int32_t first_code;
  std::int32_t last_code;
};
constexpr AlignedTypes kAlignedTypes[kAlignmentCount] = {
    {kAlignByte, 0, 1},    {kAlignWord, 2, 3},    {kAlignLong, 4, 5},
    {kAlignFloat32, 6, 6}, {kAlignFloat64, 7, 7},
};

}  // namespace

int QVCASAP2ModCommon::AlignmentDiffers(const QVCASAP2RecordLayout* layout) const {
  if (layout == nullptr) return 0;
  for (const AlignedTypes& types : kAlignedTypes) {
    const std::int32_t given = layout->Alignment(types.which);
    if (given <= 0 || given == GetAlignment(types.which)) continue;
    for (std::int32_t code = types.first_code; code <= types.last_code; ++code)
      if (layout->UsesDataType(code) != 0) return 1;
  }
  return 0;
}
