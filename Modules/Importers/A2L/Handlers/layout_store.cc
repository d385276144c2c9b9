// The stored descriptions of the accepted layouts of the MODULE being read
// and their lookup by index and by name.
#include <new>

#include "Handlers/layout_slots.h"
#include "Handlers/typedefs.h"

using namespace qvddapi;

namespace {

using Comp = QVCASAP2RecordLayoutComp;
using P = A2LLayoutPart;

// Without the optional arguments, a part has no index keyword and address mode 1, the code
// AddressModeOf gives DIRECT.
std::unique_ptr<Comp> MakePart(std::int32_t data_type, std::int32_t position,
                               const char* index_mode = nullptr, std::int32_t address_mode = 1) {
  return std::make_unique<Comp>(data_type, position, index_mode, address_mode);
}

// Copies each present slot into `layout` as a stored part. Index codes that IndexModeKeyword or
// IndexOrderKeyword do not name are stored as a null keyword. Fixed axis point counts are copied
// by value, not as pointers.
void FillParts(QVCASAP2RecordLayout& layout, const A2LLayoutSlots& s) {
  if (const Asap2RlFncValues* f = s.fnc_values)
    layout.SetPart(P::kFncValues,
                   MakePart(f->data_type, f->position, IndexModeKeyword(f->index_mode),
                            AddressModeOf(f->address_type)));
  for (int i = 0; i < 2; ++i) {
    if (const Asap2RlAxisPts* a = s.axis_pts[i])
      layout.SetPart(P(int(P::kAxisPtsX) + i),
                     MakePart(a->data_type, a->position, IndexOrderKeyword(a->index_order),
                              AddressModeOf(a->address_type)));
    if (const Asap2RlPosType* n = s.no_axis_pts[i])
      layout.SetPart(P(int(P::kNoAxisPtsX) + i), MakePart(n->data_type, n->position));
    if (const Asap2RlPosType* a = s.src_addr[i])
      layout.SetPart(P(int(P::kSrcAddrX) + i), MakePart(a->data_type, a->position));
    if (s.fix_no_axis_pts[i] != nullptr) layout.SetFixNoAxisPts(i, *s.fix_no_axis_pts[i]);
  }
  // BYTE, WORD, LONG are kept as the codes of UBYTE, UWORD, ULONG.
  for (const Asap2RlReserved* node = s.reserved; node != nullptr; node = node->next)
    layout.AppendReserved(MakePart(node->data_size * 2, node->position));
}

}  // namespace

// Returns false when the name cannot be set or memory runs out. The typedef handle stored is
// whatever current_typedef_ holds at the moment of the call.
bool QVCASAP2Typedefs::StoreLayout(const char* name, const A2LLayoutSlots& slots,
                                   const Asap2RecordLayout& record) {
  try {
    auto layout = std::make_unique<QVCASAP2RecordLayout>();
    if (!layout->SetName(name)) return false;
    layout->SetTypedefHandle(current_typedef_.GetHandle());
    FillParts(*layout, slots);
    // Indices 0 to 4 are byte, word, long, float32, float64. An alignment the record lacks is not
    // set on the layout.
    const std::int32_t* const alignments[kA2LAlignmentCount] = {
        record.alignment_byte, record.alignment_word, record.alignment_long,
        record.alignment_float32, record.alignment_float64};
    for (int i = 0; i < kA2LAlignmentCount; ++i)
      if (alignments[i] != nullptr) layout->SetAlignment(i, *alignments[i]);
    // The containers grow geometrically: a file holds thousands of layouts.
    const std::string_view key(layout->Name());
    layouts_.push_back(std::move(layout));
    // If the map insert throws, the layout just pushed is removed again, so every map value stays
    // a valid index. With a duplicate name nothing is inserted: for layouts named "A" at 0 and 3,
    // FindLayout("A") gives index 0, and index 3 is reachable only through GetLayout.
    try {
      by_name_.emplace(key, int(layouts_.size()) - 1);  // an earlier layout of the name stays
    } catch (const std::bad_alloc&) {
      layouts_.pop_back();
      return false;
    }
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

const QVCASAP2RecordLayout* QVCASAP2Typedefs::GetLayout(int index) const {
  // Null for a negative index or one past the end.
  return index >= 0 && index < GetLayoutCount() ? layouts_[index].get() : nullptr;
}

const QVCASAP2RecordLayout* QVCASAP2Typedefs::FindLayout(const char* name) const {
  // Null for a null name or a name not stored.
  if (name == nullptr) return nullptr;
  const auto found = by_name_.find(std::string_view(name));
  return found != by_name_.end() ? layouts_[found->second].get() : nullptr;
}

void QVCASAP2Typedefs::ClearModuleData() {
  QVCASAP2Generic::ClearModuleData();
  // The map goes first because its keys view names owned by layouts_. Assigning fresh containers
  // also drops their capacity.
  by_name_ = decltype(by_name_)();
  layouts_ = decltype(layouts_)();
  for (DDHandle& handle : base_typedefs_) handle = kDDNoHandle;
  current_typedef_.SetHandle(kDDNoHandle);
  current_component_.SetHandle(kDDNoHandle);
  reserved_built_ = 0;
}
