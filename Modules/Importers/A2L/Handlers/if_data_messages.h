// Numbers of the messages that the IF_DATA storage appends (texts: the data
// dictionary's catalogue).
#pragma once

#include <cstdint>

enum : std::uint16_t {
  kMsgIFDataNotWritten = 8410,  // error: "MODULE" or the segment label, the writer's error
  kMsgIFDataNotParsed = 8414,   // error (NUX) / warning (CCP, stored as blob): IF_DATA name
  kMsgIFDataNameTaken = 8430,   // detail: "XCP", the skipped section name
  kMsgIFDataIncomplete = 8552,  // error: "IF_DATA", name
  kMsgIFDataDeleted = 8554,     // warning: "IF_DATA", name
  kMsgIFDataNotStored = 8555,   // warning: name
};
