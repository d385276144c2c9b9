// Keyword lookup through an open-addressing hash table built once from
// keywords.def: one hash, usually one compare.
#include "keywords.h"

#include <array>

namespace asap2 {
namespace {

// Maps keyword spellings to Kw values through a 1024-slot table with linear probing. The table is
// filled on first use from the same keywords.def list that numbers the enum, so entry i spells Kw
// value i. Slots hold entry indices, and 0 marks an empty slot.
struct Entry {
  std::string_view text;
  bool tag;
};

constexpr Entry kEntries[] = {
    {"", false},
#define T(name) {#name, true},
#define V(name) {#name, false},
#include "keywords.def"
#undef T
#undef V
};

constexpr size_t kSlots = 1024;  // power of two, > 2 x number of keywords
// The table is at most half full, so an empty slot always ends a failed lookup and probe runs stay
// short.
static_assert(sizeof(kEntries) / sizeof(kEntries[0]) * 2 < kSlots);

uint32_t Hash(std::string_view s) {
  uint32_t h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}

struct Table {
  std::array<uint16_t, kSlots> slot{};
  Table() {
    for (uint16_t i = 1; i < static_cast<uint16_t>(Kw::kCount); ++i) {
      uint32_t h = Hash(kEntries[i].text) & (kSlots - 1);
      while (slot[h] != 0) h = (h + 1) & (kSlots - 1);
      slot[h] = i;
    }
  }
};

const Table& GetTable() {
  static const Table table;
  return table;
}

}  // namespace

Kw LookupKeyword(std::string_view word) {
  // Lengths outside 2 to 32 return kNone without hashing.
  if (word.size() < 2 || word.size() > 32) return Kw::kNone;
  const Table& t = GetTable();
  uint32_t h = Hash(word) & (kSlots - 1);
  while (uint16_t i = t.slot[h]) {
    if (kEntries[i].text == word) return static_cast<Kw>(i);
    h = (h + 1) & (kSlots - 1);
  }
  return Kw::kNone;
}

bool IsTag(Kw kw) { return kEntries[static_cast<size_t>(kw)].tag; }

std::string_view KeywordText(Kw kw) { return kEntries[static_cast<size_t>(kw)].text; }

}  // namespace asap2
