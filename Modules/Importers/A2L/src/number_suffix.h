// Number suffixes that make a taken object name unique.
#pragma once

#include <cstddef>
#include <cstdint>

// Appends the suffix of `number` to the zero-terminated text in `text`, a
// buffer of `capacity` bytes: style 0 "(#n)", style 100 "__n", any other
// style "[n]". When the suffix does not fit behind the text, the text is cut
// (never inside a UTF-8 character) so that the whole suffix fits: a suffixed
// name always differs from its base name. Returns false, leaving the text
// unchanged, when `text` is null or the buffer cannot hold the suffix alone.
bool AppendNumberSuffix(char* text, std::size_t capacity, std::uint32_t number, int style);
