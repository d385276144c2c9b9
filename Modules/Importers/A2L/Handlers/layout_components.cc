// The components of a layout's typedef: one per part, in position order,
// each typed with the base typedef of its data type.
#include <algorithm>
#include <string>
#include <vector>

#include "Handlers/layout_slots.h"
#include "Handlers/typedefs.h"

using namespace qvddapi;

namespace {

constexpr char kComponentDescription[] = "Type created from ASAP2 RECORD_LAYOUT";
constexpr int kReservedKind = -1;
constexpr std::int32_t kReservedSizeCount = 3;  // BYTE, WORD, LONG

// Component names of the part slots (A2LLayoutPart order).
constexpr const char* kPartNames[] = {"FNC_VALUES",    "AXIS_PTS_X", "AXIS_PTS_Y", "NO_AXIS_PTS_X",
                                      "NO_AXIS_PTS_Y", "SRC_ADDR_X", "SRC_ADDR_Y"};

struct PositionedPart {
  std::int32_t position;
  int kind;  // A2LLayoutPart or kReservedKind
  std::int32_t data_type;
  std::int32_t index_code;    // index mode or order; -1 when the part has none
  std::int32_t address_type;  // -1 when the part has none
};

// The present parts in collection order: the fixed slots, then RESERVED.
std::vector<PositionedPart> CollectParts(const A2LLayoutSlots& s) {
  std::vector<PositionedPart> parts;
  using P = A2LLayoutPart;
  if (s.fnc_values != nullptr)
    parts.push_back({s.fnc_values->position, int(P::kFncValues), s.fnc_values->data_type,
                     s.fnc_values->index_mode, s.fnc_values->address_type});
  for (int i = 0; i < 2; ++i)
    if (s.axis_pts[i] != nullptr)
      parts.push_back({s.axis_pts[i]->position, int(P::kAxisPtsX) + i, s.axis_pts[i]->data_type,
                       s.axis_pts[i]->index_order, s.axis_pts[i]->address_type});
  for (int i = 0; i < 2; ++i)
    if (s.no_axis_pts[i] != nullptr)
      parts.push_back({s.no_axis_pts[i]->position, int(P::kNoAxisPtsX) + i,
                       s.no_axis_pts[i]->data_type, -1, -1});
  for (int i = 0; i < 2; ++i)
    if (s.src_addr[i] != nullptr)
      parts.push_back(
          {s.src_addr[i]->position, int(P::kSrcAddrX) + i, s.src_addr[i]->data_type, -1, -1});
  for (const Asap2RlReserved* node = s.reserved; node != nullptr; node = node->next) {
    // BYTE, WORD, LONG stand for UBYTE, UWORD, ULONG (data type codes 0, 2, 4).
    const std::int32_t type =
        node->data_size >= 0 && node->data_size < kReservedSizeCount ? node->data_size * 2 : -1;
    parts.push_back({node->position, kReservedKind, type, -1, -1});
  }
  return parts;
}

const char* PartName(int kind) { return kind == kReservedKind ? "RESERVED" : kPartNames[kind]; }

std::int32_t FncDeposit(std::int32_t index_mode) {
  switch (index_mode) {
    case 0:
      return 8;  // COLUMN_DIR
    case 1:
      return 4;  // ROW_DIR
    case 2:
      return 16;  // ALTERNATE_WITH_X
    case 3:
      return 32;  // ALTERNATE_WITH_Y
    default:
      return 0;
  }
}

// Description, empty width, the address mode where `addressed`, volatile
// and const; false when one of them could not be written.
bool WriteCommonSettings(QVCDDTypedef& component, bool addressed, std::int32_t address_type) {
  DDStatus status = component.SetDescription(kComponentDescription) | component.SetWidthToEmpty();
  if (addressed) status |= component.SetAddressMode(AddressModeOf(address_type));
  status |= component.SetVolatile(1) | component.SetConst(1);
  return status == DD_OK;
}

// The array width of `count` dimensions (none for 0), then the deposit:
// 1 when the width fails, 2 when the deposit fails, else 0.
int WriteArrayAndDeposit(QVCDDTypedef& component, const std::uint32_t* dims, std::uint32_t count,
                         std::int32_t deposit) {
  if (count > 0 && component.SetArrayWidth(dims, count) != DD_OK) return 1;
  return component.SetDeposit(deposit) != DD_OK ? 2 : 0;
}

}  // namespace

// The positions must form the run s .. s+n-1 (s 0 when a position 0 occurs,
// else 1); they are checked before anything is built, so a refused layout
// leaves no half-made component behind.
int QVCASAP2Typedefs::BuildComponents(const char* name, const A2LLayoutSlots& slots) {
  std::vector<PositionedPart> parts = CollectParts(slots);
  for (const PositionedPart& part : parts)
    if (part.position < 0) {
      message_stack_.Append(DDMsgWarning, kMsgLayoutNegativePosition, name, PartName(part.kind));
      return 3;
    }
  std::stable_sort(
      parts.begin(), parts.end(),
      [](const PositionedPart& a, const PositionedPart& b) { return a.position < b.position; });
  const std::int32_t start = !parts.empty() && parts.front().position == 0 ? 0 : 1;
  for (std::size_t i = 0; i < parts.size(); ++i)
    if (std::int64_t(parts[i].position) != start + std::int64_t(i)) {
      message_stack_.Append(DDMsgWarning, kMsgLayoutPositionsNotARun, name);
      return 3;
    }
  reserved_built_ = 0;
  int result = 0;
  for (const PositionedPart& part : parts) {
    const int built =
        BuildComponent(part.kind, slots, part.data_type, part.index_code, part.address_type);
    if (built == 1) {
      message_stack_.Append(DDMsgWarning, kMsgLayoutComponentsFailed, name);
      return 1;
    }
    if (built != 0) result = 2;
  }
  return result;
}

// 0 complete, 1 the component or its type could not be made, 2 another
// property is missing.
int QVCASAP2Typedefs::BuildComponent(int kind, const A2LLayoutSlots& slots, std::int32_t data_type,
                                     std::int32_t index_code, std::int32_t address_type) {
  if (current_typedef_.CreateComponents() != DD_OK) return 1;
  std::string name = PartName(kind);
  if (kind == kReservedKind && reserved_built_++ > 0)
    name += "__" + std::to_string(reserved_built_ - 1);
  DDStatus status = DD_OK;
  current_component_ = current_typedef_.AddComponent(name.c_str(), &status, 0);
  if (status != DD_OK) return 1;
  const DDHandle type = GetBaseTypedefForDataType(data_type);
  if (type == kDDNoHandle || current_component_.SetType(type) != DD_OK) return 1;
  using P = A2LLayoutPart;
  const bool fnc_values = kind == int(P::kFncValues);
  const bool axis = kind == int(P::kAxisPtsX) || kind == int(P::kAxisPtsY);
  const bool settings = WriteCommonSettings(current_component_, fnc_values || axis, address_type);
  int result = 0;
  if (fnc_values) {
    std::uint32_t dims[2];
    std::uint32_t count = 0;
    for (const std::int32_t* fix : slots.fix_no_axis_pts)
      if (fix != nullptr) dims[count++] = std::uint32_t(*fix);
    result = WriteArrayAndDeposit(current_component_, dims, count, FncDeposit(index_code));
  } else if (axis) {
    const std::int32_t* fix = slots.fix_no_axis_pts[kind - int(P::kAxisPtsX)];
    const std::uint32_t dims[1] = {fix != nullptr ? std::uint32_t(*fix) : 0};
    result = WriteArrayAndDeposit(current_component_, dims, fix != nullptr ? 1 : 0,
                                  index_code == 0 ? 1 : 0);
  }
  return result != 0 ? result : settings ? 0 : 2;
}
