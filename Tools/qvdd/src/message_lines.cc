// The message lines of one import, repeated numbers summarised.
#include "message_lines.h"

#include <map>
#include <utility>

#include "text_format.h"

namespace qvdd_cli {

namespace {

// Only errors and warnings count as problems; every other type is dropped when problems_only is
// set.
bool IsProblem(const RunMessage& m) {
  return m.entry.type == qvddapi::DDMsgError || m.entry.type == qvddapi::DDMsgWarning;
}

using NumberKey = std::pair<int, std::uint32_t>;  // type and number

// The key includes the type, so a warning and an information message with the same number are
// counted apart.
NumberKey KeyOf(const RunMessage& m) {
  return {static_cast<int>(m.entry.type), static_cast<std::uint32_t>(m.entry.number)};
}

// "         8333  ... and 4995 more like it (-v or --json lists them all)"
std::string RestLine(const RunMessage& m, std::size_t rest) {
  // Numbers shorter than 5 characters are padded on the right so the counting line lines up;
  // longer numbers are kept whole.
  std::string number = std::to_string(m.entry.number);
  if (number.size() < 5) number.resize(5, ' ');
  return std::string(9, ' ') + number + " ... and " + std::to_string(rest) +
         " more like it (-v or --json lists them all)\n";
}

}  // namespace

std::string MessageLines(const std::vector<RunMessage>& messages, bool all, bool problems_only,
                         const Style& style) {
  // Totals are needed only when lines are collapsed. They count every message of a key, and since
  // filtering is by type, which is part of the key, a key's total matches what is listed.
  std::map<NumberKey, std::size_t> totals;
  if (!all)
    for (const RunMessage& m : messages) ++totals[KeyOf(m)];
  std::map<NumberKey, std::size_t> shown;
  std::string out;
  for (const RunMessage& m : messages) {
    if (problems_only && !IsProblem(m)) continue;
    if (all || m.entry.type == qvddapi::DDMsgError) {
      out += MessageLine(m, style) + "\n";
      continue;
    }
    const NumberKey key = KeyOf(m);
    // For a number with 8 lines, indices 0 to 4 print, index 4 also adds "... and 3 more", and
    // indices 5 to 7 add nothing. A number with exactly 5 lines gets no counting line.
    const std::size_t index = shown[key]++;
    if (index < kLinesShownPerNumber) out += MessageLine(m, style) + "\n";
    const std::size_t total = totals[key];
    if (index + 1 == kLinesShownPerNumber && total > kLinesShownPerNumber)
      out += RestLine(m, total - kLinesShownPerNumber);
  }
  return out;
}

}  // namespace qvdd_cli
