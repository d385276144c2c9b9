// Message numbers of the characteristics handler (all appended as warnings).
#pragma once

#include <cstdint>

enum : std::uint16_t {
  kMsgCharKeyword = 8421,          // ReportKeyword text, reason
  kMsgCharTextNotStored = 8424,    // name: a text of the entry was not stored
  kMsgCharAxisNotStored = 8425,    // name: an axis description was not stored
  kMsgCharAxisMissing = 8426,      // name: CURVE or MAP without the AXIS_DESCR it needs
  kMsgCharNameTaken = 8430,        // "CHARACTERISTIC", name
  kMsgCharTooManyAxes = 8431,      // name: more AXIS_DESCR than the type has axes
  kMsgCharFixAxisDefault = 8432,   // name, component: points 0 .. n-1 written
  kMsgCharAxisNoDeposit = 8433,    // name, "AXIS_PTS_X"/_Y/_Z: no DEPOSIT, module DIFFERENCE
  kMsgCharProperty = 8436,         // name, property (table F, scalar build)
  kMsgCharComponents = 8437,       // name: "Components" not created
  kMsgCharComponent = 8438,        // name, component name: component not created or typed
  kMsgCharFncValues = 8439,        // name, "Keywords"/"AddressMode" of the function values
  kMsgCharAxisXProperty = 8440,    // name, property of the X axis points
  kMsgCharAxisYProperty = 8441,    // name, property of the Y axis points
  kMsgCharAxisZProperty = 8442,    // name, property of the Z axis points
  kMsgCharWidths = 8443,           // name: curve or map widths not written
  kMsgCharNoLayout = 8448,         // name, deposit name: no record layout of that name
  kMsgCharNoSharedAxisX = 8449,    // name, AXIS_PTS_REF (8450 Y, 8451 Z): no such table
  kMsgCharNoScaling = 8454,        // name or name->component, conversion name
  kMsgCharStdAxisNoPoints = 8456,  // name, "X-axis"/"Y-axis"/"Z-axis"
  kMsgCharWideBitMask = 8457,      // name: BIT_MASK over values wider than 32 bits, ignored
  kMsgCharBitMaskGaps = 8469,      // name: BIT_MASK with gaps or without a bit in the width
  kMsgCharAlignment = 8510,        // name, "CURVE"/"MAP": layout alignments differ
  kMsgCharNotCreated = 8550,       // object text, name
  kMsgCharNoVariable = 8551,       // kCharVariableText, name: the variable is gone
  kMsgCharDeleted = 8554,          // "Variable object corresponding to CHARACTERISTIC ", name
};

inline constexpr char kCharVariableText[] = "Variable object corresponding to CHARACTERISTIC ";
