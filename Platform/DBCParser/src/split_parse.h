// The reading of a large text's statements in two halves at once: the
// calling thread reads up to a BO_ line near the middle, a second thread from
// there to the end. The result is exactly that of one thread.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "src/arena.h"
#include "src/database.h"
#include "src/diagnostics.h"

namespace dbc {

// The start of the first line at or after `from` that begins with the
// statement keyword BO_; npos when there is none.
std::size_t FindMessageLine(std::string_view text, std::size_t from);

// What the second thread read: the statements from the split to the end.
// Its texts live in its own arena, which must outlive the callbacks.
struct SecondHalf {
  Arena arena;
  Database db;
  KeptDiagnostics diagnostics;
};

// Reads every statement of `text` into `db`, reporting through `reporter`.
// With `split` inside the text (the start of a BO_ line), the statements from
// there on are read by a second thread into `second` and joined to `db` when
// the calling thread's statements end exactly at the split; otherwise the
// calling thread reads on to the end. Returns true when `second` was used.
bool ReadStatements(std::string_view text, std::size_t split, Arena& arena, Database& db,
                    Reporter& reporter, SecondHalf& second);

}  // namespace dbc
