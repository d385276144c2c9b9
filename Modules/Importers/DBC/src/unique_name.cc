#include "src/unique_name.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "qvddapi/ddheap.h"

namespace {

char* HeapCopy(const std::string& text) {
  char* copy = static_cast<char*>(qvddapi::DDAPIHeapCalloc(text.size() + 1, 1));
  if (copy != nullptr) std::memcpy(copy, text.data(), text.size());
  return copy;
}

bool Taken(const qvddapi::QVCDDObject& parent, const std::string& name) {
  return parent.GetChildByPath(name.c_str(), 1).IsValid();
}

}  // namespace

char* MakeUniqueName(const qvddapi::QVCDDObject& parent, const char* name) {
  std::string candidate = name ? name : "";
  // A parent has finitely many children, so a free number is always found
  // after at most that many tries.
  for (std::uint64_t counter = 1; Taken(parent, candidate); ++counter) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, "(#%llu)", static_cast<unsigned long long>(counter));
    candidate = std::string(name ? name : "") + suffix;
  }
  return HeapCopy(candidate);
}
