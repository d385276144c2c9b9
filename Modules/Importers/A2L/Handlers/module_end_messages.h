// Numbers of the messages that the module-end completion of axis point tables
// and characteristics appends (all of type warning; texts: the data
// dictionary's catalogue).
#pragma once

#include <cstdint>
#include <string>

enum : std::uint16_t {
  kMsgEndComponentName = 8434,      // name: a component name cannot be read
  kMsgEndProperty = 8436,           // name or name->component, property
  kMsgEndComponents = 8437,         // name: "Components" missing or not created
  kMsgEndComponent = 8438,          // name, component name: component not added
  kMsgEndFncValues = 8439,          // name, "Keywords" or "AddressMode"
  kMsgEndAxisX = 8440,              // name, property of the X axis
  kMsgEndAxisY = 8441,              // name, property of the Y axis
  kMsgEndInputX = 8444,             // name, input quantity of the X axis
  kMsgEndInputY = 8445,             // name, input quantity of the Y axis
  kMsgEndNotReordered = 8447,       // name: components not put in layout order
  kMsgEndBitMaskGaps = 8455,        // name: FNC_VALUES bit mask with gaps
  kMsgEndNoScaling = 8459,          // name, conversion name (axis point table)
  kMsgEndOptional = 8460,           // name, property (axis point table)
  kMsgEndRequired = 8461,           // name, property (axis point table)
  kMsgEndNoLayout = 8462,           // name, deposit name (axis point table)
  kMsgEndWidth = 8463,              // name: axis point table width not written
  kMsgEndDepositDifference = 8465,  // name: no DEPOSIT, module deposit DIFFERENCE
  kMsgEndAlignment = 8510,          // name, "AXIS_PTS", "CURVE" or "MAP"
  kMsgEndInvalid = 8551,            // object text, name
  kMsgEndDeleted = 8554,            // object text, name
};

// Object texts of 8551 and 8554 (each ends in one blank).
inline constexpr char kEndAxisPtsText[] = "Variable object corresponding to AXIS_PTS ";
inline constexpr char kEndCharacteristicText[] = "Variable object corresponding to CHARACTERISTIC ";

// The label of a message about one component: "name->component", or the
// name alone without a component. Built to the texts' length, so long names
// are never cut.
inline std::string ComponentLabel(const char* name, const char* component) {
  std::string label(name != nullptr ? name : "");
  if (component != nullptr && *component != '\0') label.append("->").append(component);
  return label;
}
