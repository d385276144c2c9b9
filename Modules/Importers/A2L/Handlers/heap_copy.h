// Heap blocks of the conversion method registries: texts and value arrays
// that a registry owns. They come from the data dictionary's API heap
// (DDAPIHeapCalloc), so an allocation that fails is reported like every
// other out-of-memory condition of the import.
#pragma once

#include <cstddef>
#include <memory>

#include "qvddapi/ddheap.h"

struct A2LHeapFree {
  void operator()(void* block) const { qvddapi::DDAPIHeapFree(block); }
};

// An owned heap block of T; null when empty.
template <typename T>
using A2LHeapPtr = std::unique_ptr<T[], A2LHeapFree>;

// `count` zeroed values of T; null when memory runs out.
template <typename T>
A2LHeapPtr<T> A2LHeapArray(std::size_t count) {
  return A2LHeapPtr<T>(static_cast<T*>(qvddapi::DDAPIHeapCalloc(count, sizeof(T))));
}

// A zero-terminated copy of the `length` bytes at `text`; null when memory
// runs out.
A2LHeapPtr<char> A2LHeapCopy(const char* text, std::size_t length);
// A copy of the zero-terminated `text`; null when `text` is null or memory
// runs out.
A2LHeapPtr<char> A2LHeapCopy(const char* text);
