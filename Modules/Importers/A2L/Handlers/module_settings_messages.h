// Numbers of the messages that the MOD_PAR and MOD_COMMON handlers and the
// variable classes append, all as warnings (texts: the data dictionary's
// catalogue). 8550 "not created" is kMsgObjectNotCreated (project_messages.h).
#pragma once

#include <cstdint>

enum : std::uint16_t {
  kMsgSegmentProperty = 8475,    // segment name, property name
  kMsgMethodProperty = 8477,     // method text, "Version" or "Description"
  kMsgLayoutsSkipped = 8478,     // MEMORY_LAYOUTs beside MEMORY_SEGMENTs
  kMsgObjectIncomplete = 8552,   // object text, name or label
  kMsgSettingNotWritten = 8553,  // setting name, class or base type name
  kMsgObjectDeleted = 8554,      // object text, name or label
};
