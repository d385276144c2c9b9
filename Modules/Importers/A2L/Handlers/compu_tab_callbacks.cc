// COMPU_TAB, COMPU_VTAB and COMPU_VTAB_RANGE: each table is recorded in the
// table registry; the module-end table step attaches it to its scalings.
#include "Handlers/compu_tabs.h"
#include "Handlers/scaling_messages.h"
#include "Handlers/scalings.h"
#include "src/paint_pump.h"
#include "src/report_keyword.h"
#include "src/run_state.h"

using namespace qvddapi;

namespace {

const char* KindKeyword(QVCASAP2CompuTab::Kind kind) {
  switch (kind) {
    case QVCASAP2CompuTab::kCompuTab:
      return "COMPU_TAB";
    case QVCASAP2CompuTab::kCompuVtab:
      return "COMPU_VTAB";
    default:
      return "COMPU_VTAB_RANGE";
  }
}

template <typename Node>
std::int32_t CountNodes(const Node* node) {
  std::int32_t count = 0;
  for (; node != nullptr && count < INT32_MAX; node = node->next) ++count;
  return count;
}

// The plug-in's single working table, filled by each table callback.
QVCASAP2CompuTab& WorkingTable() {
  static QVCASAP2CompuTab table;
  return table;
}

// Reports a table whose delivered node count differs from the declared one.
void CheckCount(QVCDDMsgStack& stack, std::int32_t count, std::int32_t declared,
                const char* keyword, const char* name) {
  if (count != declared) stack.Append(DDMsgWarning, kMsgTableCountDiffers, keyword, name);
}

}  // namespace

// Records the working table when it was filled (`fill_result` 0). A table of
// a name recorded before replaces it for the lookup: the earlier one is
// reported as ignored. Returns 1 when memory ran out (8474, failure flag),
// else 0.
int QVCASAP2Scalings::RecordTable(int fill_result, const char* keyword, const char* name) {
  QVCASAP2CompuTab& tab = WorkingTable();
  const QVCASAP2CompuTab* replaced = nullptr;
  if (fill_result != 0 || CompuTabs().AddTable(tab, &replaced) != 0) {
    message_stack_.Append(DDMsgWarning, kMsgTableNotRecorded, keyword, name);
    tab.Reset();
    RunState().failure = true;
    return 1;
  }
  if (replaced != nullptr)
    (void)ReportKeyword(message_stack_, DDMsgWarning, keyword, replaced->Name(),
                        KindKeyword(replaced->GetKind()), "-> defined before",
                        "The earlier table of this name is ignored.");
  return 0;
}

int QVCASAP2Scalings::OnCompuTab(const Asap2CompuTab* record) {
  PumpPaintMessages();
  if (record == nullptr) return 0;
  const std::int32_t count = CountNodes(static_cast<const Asap2TabPair*>(record->first_pair));
  CheckCount(message_stack_, count, record->number_value_pairs, "COMPU_TAB", record->name);
  return RecordTable(WorkingTable().FromCompuTab(*record, count), "COMPU_TAB", record->name);
}

int QVCASAP2Scalings::OnCompuVtab(const Asap2CompuTab* record) {
  PumpPaintMessages();
  if (record == nullptr || record->first_pair == nullptr) return 0;
  const std::int32_t count = CountNodes(static_cast<const Asap2VtabPair*>(record->first_pair));
  CheckCount(message_stack_, count, record->number_value_pairs, "COMPU_VTAB", record->name);
  return RecordTable(WorkingTable().FromCompuVtab(*record, count), "COMPU_VTAB", record->name);
}

int QVCASAP2Scalings::OnCompuVtabRange(const Asap2CompuVtabRange* record) {
  PumpPaintMessages();
  if (record == nullptr) return 0;
  const char* name = record->name != nullptr ? record->name : "";
  const std::int32_t count = CountNodes(record->first);
  CheckCount(message_stack_, count, record->number_value_triples, "COMPU_VTAB_RANGE", name);
  if (count == 0) {
    // Nothing to record: reported, and the import goes on.
    message_stack_.Append(DDMsgWarning, kMsgTableNotRecorded, "COMPU_VTAB_RANGE", name);
    return 0;
  }
  return RecordTable(
      WorkingTable().FromCompuVtabRange(name, record->long_identifier, record->number_value_triples,
                                        record->default_value, record->first, count),
      "COMPU_VTAB_RANGE", name);
}
