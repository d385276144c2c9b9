// Numbers of the messages that the measurements handler appends (all of type
// warning; texts: the data dictionary's catalogue).
#pragma once

#include <cstdint>

enum : std::uint16_t {
  kMsgMeasNameTaken = 8430,         // "MEASUREMENT", name
  kMsgMeasTextNotCopied = 8428,     // name
  kMsgMeasOptionalProperty = 8466,  // name, property
  kMsgMeasRequiredProperty = 8467,  // name, property
  kMsgMeasNoScaling = 8468,         // name, conversion name
  kMsgMeasBitMaskGaps = 8469,       // name
  kMsgMeasMatrixDimSize = 8470,     // name, "X", "Y" or "Z"
  kMsgMeasNotCreated = 8550,        // object text, name
  kMsgMeasInvalid = 8551,           // object text, name
  kMsgMeasDeleted = 8554,           // object text, name
};

// Object texts of 8550, 8551 and 8554 (each ends in one blank).
inline constexpr char kMeasVariableText[] = "Variable object corresponding to MEASUREMENT ";
inline constexpr char kMeasBlockText[] = "Block(View) object corresponding to MEASUREMENT ";
