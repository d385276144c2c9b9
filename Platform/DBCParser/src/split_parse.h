// The two halves of a large parse: the check of the text's encoding and the
// reading of its statements, each shared between the calling thread and a
// second one. Both give exactly what the work on one thread gives.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "src/arena.h"
#include "src/database.h"
#include "src/diagnostics.h"

namespace dbc {

// True when `text` is valid UTF-8. Checks the parts before and after `at`
// (moved back to the start of a character) at once.
bool IsValidUtf8InTwo(std::string_view text, std::size_t at);

// The start of the first line at or after `from` that begins with the
// statement keyword BO_; npos when there is none.
std::size_t FindMessageLine(std::string_view text, std::size_t from);

// What the second thread read: the statements from the split to the end.
// Its texts live in its own arena, which must outlive the callbacks.
struct SecondHalf {
  Arena arena;
  Database db;
  std::vector<KeptDiagnostic> diagnostics;
};

// Reads every statement of `text` into `db`, reporting through `reporter`.
// With `split` inside the text (the start of a BO_ line), the statements from
// there on are read by a second thread into `second` and joined to `db` when
// the calling thread's statements end exactly at the split; otherwise the
// calling thread reads on to the end. Returns true when `second` was used.
bool ReadStatements(std::string_view text, std::size_t split, Arena& arena, Database& db,
                    Reporter& reporter, SecondHalf& second);

}  // namespace dbc
