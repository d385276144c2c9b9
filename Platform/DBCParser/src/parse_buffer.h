// One parse of a DBC file's bytes, from decoding to the last callback.
#pragma once

#include <cstdint>
#include <string>

#include "dbc/dbc_callbacks.h"
#include "src/diagnostics.h"

namespace dbc {

// Decodes `bytes` (taken over), parses them and reports the content through
// `callbacks`. Returns a DBCResult: kDBCResultOk, kDBCResultWarnings,
// kDBCResultErrors or kDBCResultStopped. May throw std::bad_alloc.
std::int32_t ParseBuffer(std::string bytes, const DBCCallbacks& callbacks, Language language);

}  // namespace dbc
