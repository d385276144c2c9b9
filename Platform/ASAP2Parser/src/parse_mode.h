// Internal switch of the parser library, not part of its C API: whether
// asap2_parse parses ahead on a worker thread. Tests and tools use it to run
// both ways on the same files; the importer leaves it automatic.
#pragma once

#include <cstdint>

#include "qvwin32/types.h"

extern "C" {

enum Asap2ParseMode {
  kAsap2ParseAuto = 0,    // ahead for a main file of kAsap2ParseAheadBytes or more
  kAsap2ParseDirect = 1,  // always on the calling thread
  kAsap2ParseAhead = 2,   // always ahead (unless no thread can be started)
};
enum { kAsap2ParseAheadBytes = 1 << 20 };

// Takes effect from the next parse; other values are ignored.
QV_EXPORT void asap2_set_parse_mode(int32_t mode);

}  // extern "C"
