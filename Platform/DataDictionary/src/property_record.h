// The record of one property value in the object store.
#pragma once

#include <cstdint>

namespace qvdd {

enum class PType : std::uint8_t {
  None = 0,
  Text = 1,
  Int8 = 2,
  Int32 = 3,
  UInt32 = 4,
  Double = 5,
  Handle = 6,
  Bytes = 7,
  TextList = 8,     // texts each ended by '\0'
  DoubleArray = 9,  // uint32 rows, uint32 cols, then rows*cols doubles
};
inline bool IsPooled(PType t) {
  return t == PType::Text || t == PType::Bytes || t == PType::TextList || t == PType::DoubleArray;
}

// One value of a property: scalars inline, the rest as a pool slot.
union Value {
  std::int64_t i;
  double d;
  std::uint32_t slot;
  Value() : i(0) {}
};

// 16 bytes: the name id shares its word with the type, so that a million
// objects with a few properties each stay small.
struct Prop {
  std::uint32_t name : 24;  // interned name id (below Store::kMaxNames)
  PType type : 8;
  std::uint32_t index;  // value index
  Value value;
  Prop(std::uint32_t name_id, std::uint32_t value_index)
      : name(name_id & 0xFFFFFF), type(PType::None), index(value_index) {}
};
static_assert(sizeof(Prop) == 16);

}  // namespace qvdd
