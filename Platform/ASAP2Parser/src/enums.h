// Codes of the A2L enumeration words as the records carry them.
#pragma once

#include <cstdint>

#include "keywords.h"

namespace asap2 {

enum class EnumSet : uint8_t {
  kDataType,
  kAddrType,
  kIndexMode,
  kIndexOrder,
  kDataSize,
  kByteOrder,
  kCharType,
  kAxisAttr,
  kConvType,  // LINEAR and IDENTICAL give 5 and 6 (turned into RAT_FUNC later)
  kDeposit,
  kMonotony,
  kCalAccess,
  kPrgType,
  kMemType,
  kMemAttr,
};

// Returns the code of `kw` in `set`, or -1 when the word does not belong to it.
int32_t EnumCode(EnumSet set, Kw kw);

}  // namespace asap2
