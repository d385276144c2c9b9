/*
 * Copies texts into zero-terminated blocks of the dictionary heap; the pointer overload measures
 * the text and forwards here.
 */
#include "Handlers/heap_copy.h"

#include <cstring>

A2LHeapPtr<char> A2LHeapCopy(const char* text, std::size_t length) {
  // The block comes zeroed, so its extra byte is already the terminator.
  A2LHeapPtr<char> copy = A2LHeapArray<char>(length + 1);
  if (copy != nullptr && length > 0) std::memcpy(copy.get(), text, length);
  return copy;
}

A2LHeapPtr<char> A2LHeapCopy(const char* text) {
  if (text == nullptr) return nullptr;
  return A2LHeapCopy(text, std::strlen(text));
}
