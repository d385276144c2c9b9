// Numbers of the messages of the function and group views (texts: the data
// dictionary's catalogue).
#pragma once

#include <cstdint>

enum : std::uint16_t {
  kMsgViewNameTaken = 8430,     // warning: "FUNCTION" or "GROUP", name
  kMsgViewRenamed = 8540,       // warning: view name, new name
  kMsgViewNotRenamed = 8541,    // warning: view name, new name
  kMsgViewObjectFailed = 8550,  // information (detail for a GROUP kind group): object, name
  kMsgReferenceMissing = 8557,  // information: entry or container, referenced name
  kMsgNoHierarchy = 8558,       // information
  kMsgHierarchyBegins = 8595,   // information: module name
};
