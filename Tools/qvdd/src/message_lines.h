// The message lines of one import for people: a message number that repeats
// many times shows its first few lines and one line that counts the rest,
// unless every line is asked for.
#pragma once

#include <string>
#include <vector>

#include "import_outcome.h"
#include "terminal.h"

namespace qvdd_cli {

// Lines of a number shown before the rest of it is only counted.
constexpr std::size_t kLinesShownPerNumber = 5;

// The lines of `messages` in their order, each ended by '\n'. With `all`
// every message has its line; else warnings and information of a number that
// occurs more than kLinesShownPerNumber times show that many and then one
// line with the count of the others. Errors always have their line. With
// `problems_only` only errors and warnings are listed.
std::string MessageLines(const std::vector<RunMessage>& messages, bool all, bool problems_only,
                         const Style& style);

}  // namespace qvdd_cli
