// The words of the A2L language and their table-driven lookup.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace asap2 {

enum class Kw : uint16_t {
  kNone = 0,
#define T(name) k##name,
#define V(name) k##name,
#include "keywords.def"
#undef T
#undef V
  kCount
};

// Returns the word's keyword, or Kw::kNone. Exact (case-sensitive) match.
Kw LookupKeyword(std::string_view word);

// True for block and keyword tags, false for enum values and kNone.
bool IsTag(Kw kw);

// Spelling of a keyword ("" for kNone).
std::string_view KeywordText(Kw kw);

}  // namespace asap2
