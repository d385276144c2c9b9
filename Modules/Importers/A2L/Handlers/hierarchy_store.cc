// The hierarchy handler's registry: copies of every FUNCTION and GROUP of the
// MODULE being read, taken in their callbacks.
#include "Handlers/hierarchy.h"

#include <cstring>
#include <new>
#include <utility>

#include "src/utf8_cut.h"

namespace {

// Longest names and long identifiers kept (bytes, without the terminator).
constexpr std::size_t kNameLimit = 255;
constexpr std::size_t kLongIdentifierLimit = 511;

// `text` cut to `limit` bytes, never inside a UTF-8 character; null gives "".
std::string CutText(const char* text, std::size_t limit) {
  if (text == nullptr) return std::string();
  const std::size_t length = strnlen(text, limit + 1);
  return std::string(text, Utf8CutLength(text, length, limit));
}

// A node holds a fixed array that the parser terminates; strnlen keeps a
// node without a terminator from being read past its array.
QVCASAP2NameList CopyList(const Asap2NameNode* first) {
  QVCASAP2NameList list;
  list.present = first != nullptr;
  for (const Asap2NameNode* node = first; node != nullptr; node = node->next)
    list.names.emplace_back(node->name, strnlen(node->name, sizeof node->name));
  return list;
}

// Appends the entry that `fill` makes; memory running out drops it.
template <class Entry, class Fill>
void Append(std::vector<Entry>& entries, Fill fill) {
  try {
    Entry entry;
    fill(entry);
    entries.push_back(std::move(entry));
  } catch (const std::bad_alloc&) {
    // The entry is dropped; the parse goes on.
  }
}

}  // namespace

int QVCASAP2Hierarchy::OnFunction(const Asap2Function* record) {
  if (record == nullptr) return 0;
  Append(functions_, [record](QVCASAP2FunctionEntry& entry) {
    entry.name = CutText(record->name, kNameLimit);
    entry.long_identifier = CutText(record->long_identifier, kLongIdentifierLimit);
    entry.def_characteristic = CopyList(record->def_characteristic);
    entry.ref_characteristic = CopyList(record->ref_characteristic);
    entry.in_measurement = CopyList(record->in_measurement);
    entry.out_measurement = CopyList(record->out_measurement);
    entry.loc_measurement = CopyList(record->loc_measurement);
    entry.sub_function = CopyList(record->sub_function);
  });
  return 0;
}

int QVCASAP2Hierarchy::OnGroup(const Asap2Group* record) {
  if (record == nullptr) return 0;
  Append(groups_, [record](QVCASAP2GroupEntry& entry) {
    entry.name = CutText(record->name, kNameLimit);
    entry.long_identifier = CutText(record->long_identifier, kLongIdentifierLimit);
    entry.ref_characteristic = CopyList(record->ref_characteristic);
    entry.ref_measurement = CopyList(record->ref_measurement);
    entry.sub_group = CopyList(record->sub_group);
    entry.function_list = CopyList(record->function_list);
  });
  return 0;
}

void QVCASAP2Hierarchy::SetModuleName(const char* name) {
  module_name_ = CutText(name, kNameLimit);
}

void QVCASAP2Hierarchy::ClearModuleData() {
  QVCASAP2Generic::ClearModuleData();
  functions_ = decltype(functions_)();
  groups_ = decltype(groups_)();
  module_name_.clear();
}
