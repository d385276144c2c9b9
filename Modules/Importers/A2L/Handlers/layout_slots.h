// Internals of the typedefs handler: the parts of one RECORD_LAYOUT record
// as the handler uses them, after the checks and the axis normalisation.
#pragma once

#include <cstdint>

#include "asap2/asap2_records.h"
#include "qvddapi/ddmsgstack.h"

// The slots of the parts the typedef is made of (X and Y only; Z is refused),
// pointing into the parser's record.
struct A2LLayoutSlots {
  const Asap2RlFncValues* fnc_values = nullptr;
  const Asap2RlAxisPts* axis_pts[2] = {nullptr, nullptr};
  const Asap2RlPosType* no_axis_pts[2] = {nullptr, nullptr};
  const Asap2RlPosType* src_addr[2] = {nullptr, nullptr};
  const std::int32_t* fix_no_axis_pts[2] = {nullptr, nullptr};
  const Asap2RlReserved* reserved = nullptr;
};

// Messages of the typedefs handler (all warnings).
enum : std::uint16_t {
  kMsgLayoutNameTaken = 8430,          // "RECORD_LAYOUT", name
  kMsgLayoutPositionsNotARun = 8487,   // name
  kMsgLayoutNegativePosition = 8488,   // name, keyword
  kMsgLayoutComponentsFailed = 8498,   // name
  kMsgLayoutTypedefNotMade = 8550,     // kLayoutTypedefText, name
  kMsgLayoutTypedefIncomplete = 8552,  // kLayoutTypedefText, name
  kMsgLayoutTypedefDeleted = 8554,     // kLayoutTypedefText, name
};
inline constexpr char kLayoutTypedefText[] = "Typedef object corresponding to RECORD_LAYOUT ";

// Checks `record` for content that the data dictionary cannot hold and
// reports every such keyword or value (8421, 8491) on `stack` before it
// answers. Returns true and fills *slots, axes normalised, when the layout
// can become a typedef.
bool ReviewRecordLayout(const Asap2RecordLayout& record, qvddapi::QVCDDMsgStack& stack,
                        A2LLayoutSlots* slots);

// True when `name` is the name of one of the ten base typedefs.
bool IsBaseTypedefName(const char* name);

// Index mode (FNC_VALUES) and index order (axes) keywords; null for other codes.
const char* IndexModeKeyword(std::int32_t code);
const char* IndexOrderKeyword(std::int32_t code);
// Parser address type code to the dictionary's address mode: DIRECT 1,
// PBYTE 2, PWORD 3, PLONG 4, any other code 1.
std::int32_t AddressModeOf(std::int32_t address_type);
