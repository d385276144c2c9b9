// The data dictionary's heap. Texts and buffers that the API hands out
// (object names, environment values, property texts, name lists) are
// allocated here and belong to the caller, who frees them with DDAPIHeapFree.
#pragma once

#include <cstddef>

namespace qvddapi {

// Returns count * size zeroed bytes, or null when the allocation fails or the
// product overflows. Free with DDAPIHeapFree.
void* DDAPIHeapCalloc(std::size_t count, std::size_t size);

// Frees a block from DDAPIHeapCalloc or from any API call that hands out text.
// A null pointer is ignored.
void DDAPIHeapFree(void* block);

}  // namespace qvddapi
