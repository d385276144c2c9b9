// Creation under a free name, for the objects of MOD_PAR that the file does
// not name uniquely (two MEMORY_SEGMENTs of one name, one CALIBRATION_METHOD
// in two versions): the first of `base`, `base(#1)`, `base(#2)`, ... that no
// sibling has. The file's name stays in the object's properties.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "qvddapi/qvddapi.h"
#include "src/asap2_generic.h"
#include "src/number_suffix.h"

// Numbered names tried before the creation is given up.
inline constexpr std::uint32_t kMaxNameNumber = 1000;

// Calls make(name, &status, 0) with the free name derived from `base` and
// returns its wrapper; an empty base gives a generated name (make(nullptr,
// &status, kDDGenerateName)). *status receives the last creation status.
template <typename Wrapper, typename Make>
Wrapper CreateUnderFreeName(const char* base, qvddapi::DDStatus* status, Make make) {
  if (base == nullptr || *base == '\0') return make(nullptr, status, qvddapi::kDDGenerateName);
  Wrapper made = make(base, status, 0);
  const std::size_t length = std::strlen(base);
  std::string name(length + 24, '\0');
  for (std::uint32_t n = 1; *status == qvddapi::DD_ERR_NAME_TAKEN && n <= kMaxNameNumber; ++n) {
    std::memcpy(name.data(), base, length + 1);
    (void)AppendNumberSuffix(name.data(), name.size(), n, kSuffixStyleParenthesised);
    made = make(name.c_str(), status, 0);
  }
  return made;
}
