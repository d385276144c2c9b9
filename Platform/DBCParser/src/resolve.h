// The checks that need the whole file: references from CM_, BA_, VAL_,
// SIG_VALTYPE_, BO_TX_BU_ and SG_MUL_VAL_ to messages and signals, the types
// of attribute values, and the layout of each message's signals.
#pragma once

#include "src/database.h"
#include "src/diagnostics.h"

namespace dbc {

// Resolves the references of `db` and reports problems with their lines.
// Statements that name a missing object are marked invalid (and reported).
void Resolve(Database& db, Reporter& reporter);

}  // namespace dbc
