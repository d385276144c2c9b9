// What one import of one file produced: the importer's result, the messages
// it appended, the objects it created by kind and the time it took.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "qvddapi/qvddhost.h"

namespace qvdd_cli {

// A message of the stack with its catalogue text.
struct RunMessage {
  qvddapi::QvDDMessage entry;
  std::string text;
};

using KindCounts = std::map<std::string, std::uint64_t>;

struct ImportOutcome {
  std::string file;
  int result = 0;  // the entry's return: 1 imported, 2 with warnings, 0 failed
  std::vector<RunMessage> messages;
  KindCounts created;
  double seconds = 0;

  bool imported() const { return result == 1 || result == 2; }
};

// Kinds whose count grew from `before` to `after`, with the growth.
KindCounts CountsGrowth(const KindCounts& before, const KindCounts& after);

// Messages [first, end of stack) with their texts in `language`.
std::vector<RunMessage> MessagesFrom(std::uint32_t first, qvddapi::QvDDLanguage language);

}  // namespace qvdd_cli
