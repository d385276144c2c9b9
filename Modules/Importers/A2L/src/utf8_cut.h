// Utf8CutLength: where to cut a UTF-8 text so that it fits a limit.
#pragma once

#include <cstddef>

// The length of `text` (`length` bytes) cut to at most `limit` bytes without
// splitting a UTF-8 character: `length` when it fits, else `limit` moved back
// to the start of the character it falls into.
std::size_t Utf8CutLength(const char* text, std::size_t length, std::size_t limit);
