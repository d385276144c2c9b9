// Entry points of the DBC parser library (dbcparse).
#pragma once

#include <cstdint>

#include "dbc/dbc_callbacks.h"
#include "qvwin32/types.h"

extern "C" {

// Result codes of DBCParse.
enum DBCResult : std::int32_t {
  kDBCResultOk = 0,          // read completely, nothing to report beyond notes
  kDBCResultErrors = 1,      // read to the end; at least one statement had an error and was skipped
  kDBCResultWarnings = 2,    // read completely; warnings were reported, all data delivered
  kDBCResultCannotOpen = 3,  // the file does not exist or cannot be opened (or the path is null)
  kDBCResultCannotRead = 4,  // the file could not be read whole (I/O error, too large, no memory)
  kDBCResultStopped = 5,     // a callback returned false; the parse stopped there
  kDBCResultInternal = 6,    // an internal failure of the library; nothing more was delivered
};

// Installs the callback table used by every later DBCParse of this process
// (copied; a later call replaces it). Null slots are not called.
QV_EXPORT void SetCallbacks(DBCCallbacks callbacks);

// Reads the DBC file at `path` (UTF-8) and reports its content through the
// installed callbacks, in this order: diagnostics as they are found, then
// version, nodes, value tables, each message followed by its signals,
// transmitters, extended multiplexing, comments, attribute definitions,
// attribute defaults, attribute values, value descriptions. `language` "GER"
// selects German diagnostic texts; null or any other text English. Returns a
// DBCResult.
QV_EXPORT std::int32_t DBCParse(const char* path, const char* language);

}  // extern "C"
