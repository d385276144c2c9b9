// Hands the content of a parsed file to the callbacks, in a fixed order that
// does not depend on the order of the statements in the file.
#pragma once

#include "dbc/dbc_callbacks.h"
#include "src/database.h"

namespace dbc {

// Calls the callbacks in this order: version, nodes, value tables, each
// message followed by its signals, transmitters, extended multiplexing,
// comments, attribute definitions, attribute defaults, attribute values,
// value descriptions. Returns false as soon as a callback returns false.
bool Deliver(const Database& db, const DBCCallbacks& callbacks);

}  // namespace dbc
