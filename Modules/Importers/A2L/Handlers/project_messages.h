// Numbers of the messages that the PROJECT, HEADER and MODULE callbacks and
// the module-end sequence append (texts: the data dictionary's catalogue).
#pragma once

#include <cstdint>

enum : std::uint16_t {
  kMsgDefaultGroupMissing = 8403,     // error: "Typedefs" or "Variables"
  kMsgApplicationNotCreated = 8404,   // error: project name
  kMsgModuleNameTaken = 8405,         // error: the free numbered name
  kMsgBaseTypedefsNotCreated = 8406,  // error
  kMsgModuleEndFailed = 8407,         // error
  kMsgBlockNotStored = 8416,          // warning: block name(s)
  kMsgBlockNotFound = 8417,           // warning: block name
  kMsgHierarchyWarnings = 8423,       // warning
  kMsgObjectNotCreated = 8550,        // error: object text, name
  kMsgHierarchyFailed = 8556,         // warning: module name
  kMsgModuleWithoutVariables = 8559,  // warning: module name
  kMsgBlockBegin = 8592,              // information: "ASAP2 PROJECT"/"ASAP2 MODULE", name
  kMsgBlockEnd = 8593,                // information: "ASAP2 PROJECT"/"ASAP2 MODULE", name
};
