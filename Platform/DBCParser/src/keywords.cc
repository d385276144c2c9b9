/*
 * Maps DBC statement keywords to Keyword values through a hash table built at compile time.
 * kKeywords holds each spelling once. BuildTable stores each entry's index at its hash slot, or at
 * the next free slot after it. LookupKeyword hashes a word and probes the same sequence until it
 * meets the spelling or an empty slot. Spellings that are read but not reported all map to
 * kSkipped.
 */
#include "src/keywords.h"

#include <array>

namespace dbc {
namespace {

struct Entry {
  std::string_view text;
  Keyword keyword;
};

// Entries are found by their position, which must fit in int8_t. The shortest spelling has 3
// characters and the longest ("SIGTYPE_VALTYPE_") has 16, which is where LookupKeyword's length
// bounds come from.
constexpr Entry kKeywords[] = {
    {"VERSION", Keyword::kVersion},
    {"NS_", Keyword::kNewSymbols},
    {"BS_", Keyword::kBitTiming},
    {"BU_", Keyword::kNodes},
    {"BO_", Keyword::kMessage},
    {"SG_", Keyword::kSignal},
    {"CM_", Keyword::kComment},
    {"BA_DEF_", Keyword::kAttributeDefinition},
    {"BA_DEF_DEF_", Keyword::kAttributeDefault},
    {"BA_", Keyword::kAttributeValue},
    {"VAL_", Keyword::kValueDescription},
    {"VAL_TABLE_", Keyword::kValueTable},
    {"SIG_VALTYPE_", Keyword::kSignalValueType},
    {"BO_TX_BU_", Keyword::kTransmitters},
    {"EV_", Keyword::kEnvironmentVariable},
    {"SG_MUL_VAL_", Keyword::kMultiplexValue},
    {"NS_DESC_", Keyword::kSkipped},
    {"CAT_DEF_", Keyword::kSkipped},
    {"CAT_", Keyword::kSkipped},
    {"FILTER", Keyword::kSkipped},
    {"EV_DATA_", Keyword::kSkipped},
    {"ENVVAR_DATA_", Keyword::kSkipped},
    {"SGTYPE_", Keyword::kSkipped},
    {"SGTYPE_VAL_", Keyword::kSkipped},
    {"BA_DEF_SGTYPE_", Keyword::kSkipped},
    {"BA_SGTYPE_", Keyword::kSkipped},
    {"SIG_TYPE_REF_", Keyword::kSkipped},
    {"SIG_GROUP_", Keyword::kSkipped},
    {"SIGTYPE_VALTYPE_", Keyword::kSkipped},
    {"BA_DEF_REL_", Keyword::kSkipped},
    {"BA_REL_", Keyword::kSkipped},
    {"BA_DEF_DEF_REL_", Keyword::kSkipped},
    {"BU_SG_REL_", Keyword::kSkipped},
    {"BU_EV_REL_", Keyword::kSkipped},
    {"BU_BO_REL_", Keyword::kSkipped},
};

// 35 entries in 128 slots leave empty slots, so both probe loops end.
constexpr std::size_t kSlots = 128;

// Seeded with the length and reduced to a slot. For example, "BO_" gives ((3*31+66)*31+79)*31+95 =
// 155343, which is slot 79.
constexpr std::size_t Hash(std::string_view w) {
  std::size_t h = w.size();
  for (char c : w) h = h * 31 + static_cast<unsigned char>(c);
  return h % kSlots;
}

constexpr std::array<std::int8_t, kSlots> BuildTable() {
  std::array<std::int8_t, kSlots> table{};
  for (auto& slot : table) slot = -1;
  for (std::size_t i = 0; i < std::size(kKeywords); ++i) {
    // Linear probing. A slot taken by an earlier entry pushes this one to the next free slot,
    // wrapping at the end of the table.
    std::size_t h = Hash(kKeywords[i].text);
    while (table[h] >= 0) h = (h + 1) % kSlots;
    table[h] = static_cast<std::int8_t>(i);
  }
  return table;
}

constexpr std::array<std::int8_t, kSlots> kTable = BuildTable();

}  // namespace

// Cheap checks on length and first letter turn most non-keywords away before any hashing.
Keyword LookupKeyword(std::string_view word) {
  // Every keyword is short and starts with an upper-case letter.
  if (word.size() < 3 || word.size() > 16 || word[0] < 'A' || word[0] > 'Z') return Keyword::kNone;
  // Follows the same probe order as BuildTable. An empty slot proves that the word is absent,
  // because no entry could have been placed past it.
  for (std::size_t h = Hash(word);; h = (h + 1) % kSlots) {
    std::int8_t index = kTable[h];
    if (index < 0) return Keyword::kNone;
    if (kKeywords[index].text == word) return kKeywords[index].keyword;
  }
}

}  // namespace dbc
