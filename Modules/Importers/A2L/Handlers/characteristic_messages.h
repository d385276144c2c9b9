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
  kMsgCharProperty = 8436,         // name, property (table F, scalar build)
  kMsgCharComponents = 8437,       // name: "Components" not created
  kMsgCharComponent = 8438,        // name, component name: component not created or typed
  kMsgCharAxisXProperty = 8440,    // name, property of the X axis points
  kMsgCharAxisYProperty = 8441,    // name, property of the Y axis points
  kMsgCharStdAxisNoPoints = 8456,  // name, "X-axis"/"Y-axis"/"Z-axis"
  kMsgCharNotCreated = 8550,       // object text, name
  kMsgCharDeleted = 8554,          // "Variable object corresponding to CHARACTERISTIC ", name
};
