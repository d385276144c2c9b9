// One fuzz input through the parser library: shared by the libFuzzer target
// and the test that replays the seed corpus.
#pragma once

#include <cstddef>
#include <cstdint>

// Parses `data` as an A2L file with every callback registered (each walks its
// record) and returns the parse result. The first byte, when the input is
// longer than one byte, selects the tolerance bits.
int Asap2FuzzOne(const uint8_t* data, size_t size);
