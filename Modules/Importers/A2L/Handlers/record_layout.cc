/*
 * Implements the stored RECORD_LAYOUT. Each part sits in a fixed slot owned by a unique_ptr.
 * RESERVED parts form a singly linked chain in file order, with a tail pointer so that appends
 * need no walk. The index-based getters and setters ignore an out-of-range slot, axis or alignment
 * and read it as 0 or null rather than failing. The name is a copy on the data dictionary heap
 * that the destructor frees.
 */
#include "Handlers/record_layout.h"

#include <cstring>
#include <utility>

#include "Handlers/typedefs.h"
#include "qvddapi/ddheap.h"

using namespace qvddapi;

int QVCASAP2RecordLayoutComp::ByteSize() const {
  return QVCASAP2Typedefs::DataTypeSize(data_type_);
}

QVCASAP2RecordLayout::~QVCASAP2RecordLayout() {
  // SetName allocated the name with DDAPIHeapCalloc, so it is released with the matching heap
  // call.
  DDAPIHeapFree(name_);
  // Unlink the RESERVED chain iteratively: a long chain must not recurse.
  std::unique_ptr<QVCASAP2RecordLayoutComp> part = std::move(reserved_);
  while (part != nullptr) part = std::move(part->next_);
}

std::int32_t QVCASAP2RecordLayout::Alignment(int which) const {
  return which >= 0 && which < kA2LAlignmentCount ? alignments_[which] : 0;
}

// The fixed slots are checked first, then the RESERVED chain, and the walk stops at the first
// match; a layout whose only WORD part is RESERVED still gives 1 for code 2.
int QVCASAP2RecordLayout::UsesDataType(std::int32_t code) const {
  for (const auto& part : parts_)
    if (part != nullptr && part->DataType() == code) return 1;
  for (const QVCASAP2RecordLayoutComp* part = FirstReserved(); part != nullptr; part = part->Next())
    if (part->DataType() == code) return 1;
  return 0;
}

const QVCASAP2RecordLayoutComp* QVCASAP2RecordLayout::Part(A2LLayoutPart slot) const {
  const int index = int(slot);
  return index >= 0 && index < int(A2LLayoutPart::kCount) ? parts_[index].get() : nullptr;
}

std::int32_t QVCASAP2RecordLayout::FixNoAxisPts(int axis) const {
  return axis == 0 || axis == 1 ? fix_no_axis_pts_[axis] : 0;
}

// The copy is made before the old name is freed, so a failed allocation keeps the previous name;
// size counts the terminator.
bool QVCASAP2RecordLayout::SetName(const char* name) {
  if (name == nullptr) return false;
  const std::size_t size = std::strlen(name) + 1;
  char* copy = static_cast<char*>(DDAPIHeapCalloc(size, 1));
  if (copy == nullptr) return false;
  std::memcpy(copy, name, size);
  DDAPIHeapFree(name_);
  name_ = copy;
  return true;
}

void QVCASAP2RecordLayout::SetPart(A2LLayoutPart slot,
                                   std::unique_ptr<QVCASAP2RecordLayoutComp> part) {
  const int index = int(slot);
  if (index >= 0 && index < int(A2LLayoutPart::kCount)) parts_[index] = std::move(part);
}

void QVCASAP2RecordLayout::AppendReserved(std::unique_ptr<QVCASAP2RecordLayoutComp> part) {
  // The raw pointer is taken before the move, because `part` is empty afterwards; the chain owns
  // the node, so last_reserved_ stays valid.
  QVCASAP2RecordLayoutComp* raw = part.get();
  if (last_reserved_ == nullptr)
    reserved_ = std::move(part);
  else
    last_reserved_->next_ = std::move(part);
  last_reserved_ = raw;
}

void QVCASAP2RecordLayout::SetFixNoAxisPts(int axis, std::int32_t value) {
  if (axis == 0 || axis == 1) fix_no_axis_pts_[axis] = value;
}

void QVCASAP2RecordLayout::SetAlignment(int which, std::int32_t value) {
  if (which >= 0 && which < kA2LAlignmentCount) alignments_[which] = value;
}
