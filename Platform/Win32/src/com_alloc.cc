// The COM task allocator: blocks handed between components (texts, attribute
// records) that the receiver frees with CoTaskMemFree.
#include <cstdlib>

#include "qvwin32/com.h"

void* CoTaskMemAlloc(std::size_t size) {
  // A zero-sized request still gives a distinct block, as on Windows.
  return std::malloc(size == 0 ? 1 : size);
}

void* CoTaskMemRealloc(void* block, std::size_t size) {
  if (block == nullptr) return CoTaskMemAlloc(size);
  if (size == 0) {
    std::free(block);
    return nullptr;
  }
  // On failure the old block stays valid and owned by the caller.
  return std::realloc(block, size);
}

void CoTaskMemFree(void* block) { std::free(block); }
