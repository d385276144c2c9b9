// Numbers of the messages that the axis point tables handler appends while
// the keyword is read (all of type warning; texts: the data dictionary's
// catalogue). The module end's are in module_end_messages.h.
#pragma once

#include <cstdint>

enum : std::uint16_t {
  kMsgAxisPtsTextNotStored = 8424,  // name: a text of the entry was not stored
  kMsgAxisPtsNameTaken = 8430,      // "AXIS_PTS", name
  kMsgAxisPtsComponents = 8437,     // name: "Components" not created
  kMsgAxisPtsOptional = 8460,       // name, property
  kMsgAxisPtsRequired = 8461,       // name, property
  kMsgAxisPtsComponent = 8464,      // name, "AXIS_PTS_X"
  kMsgAxisPtsNotCreated = 8550,     // object text, name
  kMsgAxisPtsDeleted = 8554,        // object text, name
};

// Object texts of 8550 and 8554 (each ends in one blank).
inline constexpr char kAxisPtsVariableText[] = "Variable object corresponding to AXIS_PTS ";
inline constexpr char kAxisPtsSymbolText[] = "Symbol object corresponding to Variable ";
inline constexpr char kAxisPtsBlockText[] = "Block(View) object corresponding to AXIS_PTS ";
