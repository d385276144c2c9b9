// Counting what an import created and collecting its messages.
#include "import_outcome.h"

namespace qvdd_cli {

// Kinds missing from `after`, or whose count stayed the same or fell, are left out. For example,
// before {MEASUREMENT: 10} and after {MEASUREMENT: 14, MODULE: 1} give {MEASUREMENT: 4, MODULE:
// 1}.
KindCounts CountsGrowth(const KindCounts& before, const KindCounts& after) {
  KindCounts growth;
  for (const auto& [kind, count] : after) {
    const auto it = before.find(kind);
    const std::uint64_t old = it == before.end() ? 0 : it->second;
    if (count > old) growth[kind] = count - old;
  }
  return growth;
}

std::vector<RunMessage> MessagesFrom(std::uint32_t first, qvddapi::QvDDLanguage language) {
  std::vector<RunMessage> messages;
  qvddapi::QvDDMessage entry;
  // Reads upward from index `first` and stops at the first index for which QvDDGetMessage gives
  // false. A `first` past the end yields an empty list.
  for (std::uint32_t i = first; qvddapi::QvDDGetMessage(i, &entry); ++i) {
    std::string text = qvddapi::QvDDFormatMessage(entry, language);
    messages.push_back({std::move(entry), std::move(text)});
  }
  return messages;
}

}  // namespace qvdd_cli
