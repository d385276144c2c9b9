// QVCASAP2CompuTab: one conversion table filled from a parser record.
#include <charconv>
#include <cstdint>
#include <cstring>
#include <new>

#include "Handlers/compu_tabs.h"

namespace {

// Room for the shortest exact text of any double ("-2.2250738585072014e-308").
constexpr std::size_t kNumberTextSize = 32;

// A null text counts as length 0; otherwise the length is capped at `capacity`, so a text with no
// terminator within it is cut there.
std::size_t BoundedLength(const char* text, std::size_t capacity) {
  return text == nullptr ? 0 : strnlen(text, capacity);
}

}  // namespace

void QVCASAP2CompuTab::Reset() {
  name_.reset();
  default_value_.reset();
  kind_ = kEmpty;
  count_ = 0;
  values_.reset();
  texts_.clear();
}

// A COMPU_TAB adds no texts, so every index gives null for it, as does a negative index or one at
// or past the number of texts.
const char* QVCASAP2CompuTab::Text(std::int32_t index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= texts_.size()) return nullptr;
  return texts_[static_cast<std::size_t>(index)].get();
}

// The DEFAULT_VALUE text (an empty one becomes " "), else the
// DEFAULT_VALUE_NUMERIC number in its shortest exact form, else nothing.
int QVCASAP2CompuTab::CopyDefaultValue(const Asap2DefaultValue* holder) {
  if (holder == nullptr) return 0;
  if (holder->text != nullptr) {
    default_value_ = A2LHeapCopy(holder->text[0] == '\0' ? " " : holder->text);
  } else if (holder->numeric != nullptr) {
    char text[kNumberTextSize];
    // Without a format, to_chars writes the shortest text that reads back as the same double, with
    // no terminator; r.ptr - text is its length, e.g. 0.1 gives "0.1" and length 3.
    const std::to_chars_result r = std::to_chars(text, text + sizeof text, *holder->numeric);
    default_value_ = A2LHeapCopy(text, static_cast<std::size_t>(r.ptr - text));
  } else {
    return 0;
  }
  // 1 only when the copy could not be made.
  return default_value_ != nullptr ? 0 : 1;
}

int QVCASAP2CompuTab::AddText(const char* text, std::size_t length) {
  A2LHeapPtr<char> copy = A2LHeapCopy(text != nullptr ? text : "", length);
  if (copy == nullptr) return 1;
  // A failing push_back is reported as 1 instead of letting bad_alloc escape.
  try {
    texts_.push_back(std::move(copy));
  } catch (const std::bad_alloc&) {
    return 1;
  }
  return 0;
}

// Copies the name and the default value and sets kind and count.
int QVCASAP2CompuTab::Finish(const char* name, std::size_t name_length,
                             const Asap2DefaultValue* default_value, Kind kind,
                             std::int32_t count) {
  if (name == nullptr) return 1;
  name_ = A2LHeapCopy(name, name_length);
  if (name_ == nullptr) return 1;
  kind_ = kind;
  count_ = count;
  // The callers reset the table when this returns non-zero, so a partly set name, kind or count
  // does not survive.
  return CopyDefaultValue(default_value);
}

int QVCASAP2CompuTab::FromCompuTab(const Asap2CompuTab& record, std::int32_t count) {
  Reset();
  // A negative count is treated as 0 pairs.
  if (count < 0) count = 0;
  // Two doubles per pair, InVal at 2i and OutVal at 2i+1: 3 pairs give 6 doubles.
  values_ = A2LHeapArray<double>(2 * static_cast<std::size_t>(count));
  if (values_ == nullptr) return 1;
  const auto* pair = static_cast<const Asap2TabPair*>(record.first_pair);
  // Stops at `count` or at the end of the list, whichever comes first.
  for (std::int32_t i = 0; i < count && pair != nullptr; ++i, pair = pair->next) {
    values_[2 * i] = pair->in_val;
    values_[2 * i + 1] = pair->out_val;
  }
  if (Finish(record.name, BoundedLength(record.name, kAsap2NameSize), record.default_value,
             kCompuTab, count) != 0) {
    Reset();
    return 1;
  }
  return 0;
}

int QVCASAP2CompuTab::FromCompuVtab(const Asap2CompuTab& record, std::int32_t count) {
  Reset();
  // A verbal table with no pair fails instead of being recorded empty.
  if (count <= 0 || record.first_pair == nullptr) return 1;
  values_ = A2LHeapArray<double>(static_cast<std::size_t>(count));
  if (values_ == nullptr) return 1;
  const auto* pair = static_cast<const Asap2VtabPair*>(record.first_pair);
  for (std::int32_t i = 0; i < count && pair != nullptr; ++i, pair = pair->next)
    values_[i] = pair->in_val;
  int failed = Finish(record.name, BoundedLength(record.name, kAsap2NameSize), record.default_value,
                      kCompuVtab, count);
  // A second walk from the first pair adds the OutVal texts, so text i belongs to InVal i; the
  // loop condition stops at the first failed copy.
  pair = static_cast<const Asap2VtabPair*>(record.first_pair);
  for (std::int32_t i = 0; failed == 0 && i < count && pair != nullptr; ++i, pair = pair->next)
    failed = AddText(pair->out_val, BoundedLength(pair->out_val, kAsap2NameSize));
  if (failed != 0) Reset();
  return failed;
}

int QVCASAP2CompuTab::FromCompuVtabRange(const char* name, const char* long_identifier,
                                         std::int32_t declared_count,
                                         const Asap2DefaultValue* default_value,
                                         const Asap2VtabRangeTriple* first, std::int32_t count) {
  (void)long_identifier;
  (void)declared_count;
  Reset();
  if (count <= 0 || first == nullptr) return 1;
  // InValMin at 2i and InValMax at 2i+1; the OutVal texts come afterwards, one per triple.
  values_ = A2LHeapArray<double>(2 * static_cast<std::size_t>(count));
  if (values_ == nullptr) return 1;
  const Asap2VtabRangeTriple* triple = first;
  for (std::int32_t i = 0; i < count && triple != nullptr; ++i, triple = triple->next) {
    values_[2 * i] = triple->in_val_min;
    values_[2 * i + 1] = triple->in_val_max;
  }
  // Here the name and the OutVal texts are texts of any length: kept whole.
  int failed = Finish(name, BoundedLength(name, SIZE_MAX), default_value, kCompuVtabRange, count);
  triple = first;
  for (std::int32_t i = 0; failed == 0 && i < count && triple != nullptr;
       ++i, triple = triple->next)
    failed = AddText(triple->out_val, BoundedLength(triple->out_val, SIZE_MAX));
  // On failure nothing of the partly filled table is kept.
  if (failed != 0) Reset();
  return failed;
}
