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

}  // namespace

// Records the filled working table. A table of a name recorded before
// replaces it for the lookup: the earlier one is reported as ignored.
// Returns 1 when memory runs out (8474, failure flag), else 0.
int QVCASAP2Scalings::RecordTable(QVCASAP2CompuTab& tab, const char* keyword) {
  const QVCASAP2CompuTab* replaced = nullptr;
  if (CompuTabs().AddTable(tab, &replaced) != 0) {
    message_stack_.Append(DDMsgWarning, kMsgTableNotRecorded, keyword, tab.Name());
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
  if (count != record->number_value_pairs)
    message_stack_.Append(DDMsgWarning, kMsgTableCountDiffers, "COMPU_TAB", record->name);
  if (WorkingTable().FromCompuTab(*record, count) != 0) {
    message_stack_.Append(DDMsgWarning, kMsgTableNotRecorded, "COMPU_TAB", record->name);
    RunState().failure = true;
    return 1;
  }
  return RecordTable(WorkingTable(), "COMPU_TAB");
}

int QVCASAP2Scalings::OnCompuVtab(const Asap2CompuTab* record) {
  PumpPaintMessages();
  if (record == nullptr || record->first_pair == nullptr) return 0;
  const std::int32_t count = CountNodes(static_cast<const Asap2VtabPair*>(record->first_pair));
  if (count != record->number_value_pairs)
    message_stack_.Append(DDMsgWarning, kMsgTableCountDiffers, "COMPU_VTAB", record->name);
  if (WorkingTable().FromCompuVtab(*record, count) != 0) {
    message_stack_.Append(DDMsgWarning, kMsgTableNotRecorded, "COMPU_VTAB", record->name);
    RunState().failure = true;
    return 1;
  }
  return RecordTable(WorkingTable(), "COMPU_VTAB");
}

int QVCASAP2Scalings::OnCompuVtabRange(const Asap2CompuVtabRange* record) {
  PumpPaintMessages();
  if (record == nullptr) return 0;
  const char* name = record->name != nullptr ? record->name : "";
  const std::int32_t count = CountNodes(record->first);
  if (count != record->number_value_triples)
    message_stack_.Append(DDMsgWarning, kMsgTableCountDiffers, "COMPU_VTAB_RANGE", name);
  if (count == 0) {
    // Nothing to record: reported, and the import goes on.
    message_stack_.Append(DDMsgWarning, kMsgTableNotRecorded, "COMPU_VTAB_RANGE", name);
    return 0;
  }
  if (WorkingTable().FromCompuVtabRange(name, record->long_identifier, record->number_value_triples,
                                        record->default_value, record->first, count) != 0) {
    message_stack_.Append(DDMsgWarning, kMsgTableNotRecorded, "COMPU_VTAB_RANGE", name);
    RunState().failure = true;
    return 1;
  }
  return RecordTable(WorkingTable(), "COMPU_VTAB_RANGE");
}
