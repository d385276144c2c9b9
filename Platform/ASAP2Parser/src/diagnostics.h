// Diagnostic catalogue: codes and English/German texts (diagnostics.def).
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace asap2 {

enum class Diag : uint16_t {
#define D(id, code, en, de) id,
#include "diagnostics.def"
#undef D
  kCount
};

// Warning code (100..299), or 0 for errors.
int32_t DiagCode(Diag d);

// The text of `d` in `language` (49 German, anything else English) with the
// %s placeholders filled from `args` in order (missing ones left empty).
std::string FormatDiag(Diag d, int32_t language, const std::string_view* args, size_t count);
inline std::string FormatDiag(Diag d, int32_t language,
                              std::initializer_list<std::string_view> args) {
  return FormatDiag(d, language, args.begin(), args.size());
}

}  // namespace asap2
