// The stored description of one accepted RECORD_LAYOUT: its parts in the
// slots they have after the axis normalisation, the FIX_NO_AXIS_PTS and
// ALIGNMENT values and the typedef that was made for it. The module-end
// writers and the MOD_COMMON alignment check read it; the typedefs handler
// owns it until the MODULE ends.
#pragma once

#include <cstdint>
#include <memory>

#include "qvddapi/ddtypes.h"

struct A2LComponentIndex;

// One part of a layout. For RESERVED parts the data type is the code of the
// unsigned type of their size (0 BYTE, 2 WORD, 4 LONG).
class QVCASAP2RecordLayoutComp {
 public:
  QVCASAP2RecordLayoutComp(std::int32_t data_type, std::int32_t position, const char* index_mode,
                           std::int32_t address_mode)
      : data_type_(data_type),
        position_(position),
        index_mode_(index_mode),
        address_mode_(address_mode) {}
  virtual ~QVCASAP2RecordLayoutComp() = default;
  QVCASAP2RecordLayoutComp(const QVCASAP2RecordLayoutComp&) = delete;
  QVCASAP2RecordLayoutComp& operator=(const QVCASAP2RecordLayoutComp&) = delete;

  std::int32_t DataType() const { return data_type_; }
  std::int32_t Position() const { return position_; }
  // "COLUMN_DIR", "ROW_DIR", "ALTERNATE_WITH_X", "ALTERNATE_WITH_Y" (FNC_VALUES),
  // "INDEX_INCR" (AXIS_PTS_X/_Y); null for the other parts. A static text.
  const char* IndexMode() const { return index_mode_; }
  // 1 DIRECT, 2 PBYTE, 3 PWORD, 4 PLONG; 1 for parts without an address type.
  std::int32_t AddressMode() const { return address_mode_; }
  // The next RESERVED part in file order; null for the last and for other parts.
  const QVCASAP2RecordLayoutComp* Next() const { return next_.get(); }
  // Size of the data type in bytes (see QVCASAP2Typedefs::DataTypeSize) and bits.
  int ByteSize() const;
  int BitSize() const { return ByteSize() * 8; }

 private:
  friend class QVCASAP2RecordLayout;
  std::int32_t data_type_;
  std::int32_t position_;
  const char* index_mode_;
  std::int32_t address_mode_;
  std::unique_ptr<QVCASAP2RecordLayoutComp> next_;
};

// Part slots of a layout.
enum class A2LLayoutPart : int {
  kFncValues = 0,
  kAxisPtsX,
  kAxisPtsY,
  kNoAxisPtsX,
  kNoAxisPtsY,
  kSrcAddrX,
  kSrcAddrY,
  kCount
};

// ALIGNMENT_BYTE ... ALIGNMENT_FLOAT64_IEEE, the `which` of Alignment().
inline constexpr int kA2LAlignmentCount = 5;

class QVCASAP2RecordLayout {
 public:
  QVCASAP2RecordLayout() = default;
  virtual ~QVCASAP2RecordLayout();
  QVCASAP2RecordLayout(const QVCASAP2RecordLayout&) = delete;
  QVCASAP2RecordLayout& operator=(const QVCASAP2RecordLayout&) = delete;

  // The RECORD_LAYOUT name as in the file ("" before it is set).
  const char* Name() const { return name_ != nullptr ? name_ : ""; }
  qvddapi::DDHandle TypedefHandle() const { return typedef_handle_; }
  // ALIGNMENT_BYTE, _WORD, _LONG, _FLOAT32_IEEE, _FLOAT64_IEEE for which = 0..4;
  // 0 when the layout does not give it or `which` is out of range.
  std::int32_t Alignment(int which) const;
  // 1 when FNC_VALUES, AXIS_PTS_X/_Y, NO_AXIS_PTS_X/_Y, SRC_ADDR_X/_Y or any
  // RESERVED part uses parser data type `code`, else 0.
  int UsesDataType(std::int32_t code) const;
  // The part in `slot`; null when the layout has none.
  const QVCASAP2RecordLayoutComp* Part(A2LLayoutPart slot) const;
  const QVCASAP2RecordLayoutComp* FncValues() const { return Part(A2LLayoutPart::kFncValues); }
  const QVCASAP2RecordLayoutComp* AxisPtsX() const { return Part(A2LLayoutPart::kAxisPtsX); }
  const QVCASAP2RecordLayoutComp* AxisPtsY() const { return Part(A2LLayoutPart::kAxisPtsY); }
  const QVCASAP2RecordLayoutComp* NoAxisPtsX() const { return Part(A2LLayoutPart::kNoAxisPtsX); }
  const QVCASAP2RecordLayoutComp* NoAxisPtsY() const { return Part(A2LLayoutPart::kNoAxisPtsY); }
  const QVCASAP2RecordLayoutComp* SrcAddrX() const { return Part(A2LLayoutPart::kSrcAddrX); }
  const QVCASAP2RecordLayoutComp* SrcAddrY() const { return Part(A2LLayoutPart::kSrcAddrY); }
  // The first RESERVED part in file order (walk on with Next()); null when none.
  const QVCASAP2RecordLayoutComp* FirstReserved() const { return reserved_.get(); }
  // FIX_NO_AXIS_PTS_X (axis 0) and _Y (axis 1); 0 when absent or out of range.
  std::int32_t FixNoAxisPts(int axis) const;

  // Filling (the typedefs handler). SetName copies `name` on the data
  // dictionary heap; false when that fails.
  bool SetName(const char* name);
  void SetTypedefHandle(qvddapi::DDHandle handle) { typedef_handle_ = handle; }
  void SetPart(A2LLayoutPart slot, std::unique_ptr<QVCASAP2RecordLayoutComp> part);
  // Appends a RESERVED part behind the last one.
  void AppendReserved(std::unique_ptr<QVCASAP2RecordLayoutComp> part);
  void SetFixNoAxisPts(int axis, std::int32_t value);
  void SetAlignment(int which, std::int32_t value);

  // The module end's index of the typedef's components by name
  // (component_index.h): built on first use and kept with the layout, so it
  // is made once per layout and never outlives it.
  std::shared_ptr<const A2LComponentIndex>& ComponentIndexCache() const { return component_index_; }

 private:
  std::unique_ptr<QVCASAP2RecordLayoutComp> parts_[int(A2LLayoutPart::kCount)];
  std::unique_ptr<QVCASAP2RecordLayoutComp> reserved_;
  QVCASAP2RecordLayoutComp* last_reserved_ = nullptr;
  std::int32_t fix_no_axis_pts_[2] = {0, 0};
  std::int32_t alignments_[kA2LAlignmentCount] = {0, 0, 0, 0, 0};
  qvddapi::DDHandle typedef_handle_ = qvddapi::kDDNoHandle;
  char* name_ = nullptr;
  mutable std::shared_ptr<const A2LComponentIndex> component_index_;
};
