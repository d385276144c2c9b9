// Names made unique among the children of a parent object.
#pragma once

#include "qvddapi/ddobject.h"

// Returns `name` when `parent` has no child of that name, otherwise the first
// of name(#1), name(#2), ... that no child bears. The counter has no upper
// limit: the text is sized for the number it holds. The text is on the data
// dictionary heap and belongs to the caller (DDAPIHeapFree); null when the
// heap is exhausted.
char* MakeUniqueName(const qvddapi::QVCDDObject& parent, const char* name);
