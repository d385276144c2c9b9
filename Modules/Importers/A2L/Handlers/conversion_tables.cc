// The module-end table step (WriteConversionTables): every table-based
// scaling gets the table its COMPU_TAB_REF names; one without a usable table
// is dropped.
#include <cstring>

#include "Handlers/scaling_messages.h"
#include "Handlers/scalings.h"
#include "src/paint_pump.h"

using namespace qvddapi;

namespace {

// Conversion type of a scaling whose table is a COMPU_VTAB_RANGE.
constexpr std::int32_t kConversionVerbalRange = 7;
// Suffix of the name of a dropped scaling.
constexpr char kDroppedSuffix[] = "_###_";

bool IsTableBased(std::int32_t code) { return code >= kAsap2TabIntp && code <= kAsap2TabVerb; }

// The OutVal texts of a verbal table, in order. False when memory runs out.
bool BuildTextList(const QVCASAP2CompuTab& table, QVCListOfCharBuffers& list) {
  for (std::int32_t i = 1; i < table.Count(); ++i)
    if (!list.AddToTail(table.Text(i))) return false;
  return std::strcmp(list.GetText(), table.Text(0)) == 0;
}

}  // namespace

std::uint16_t QVCASAP2Scalings::WriteConversionTables() {
  QVCDDScaling scaling;
  for (QVCASAP2Scaling& entry : entries_) {
    PumpPaintMessages();
    if (!IsTableBased(entry.ConversionType())) continue;
    scaling.SetHandle(entry.Handle());
    const QVCASAP2CompuTab* table = CompuTabs().FindTable(entry.CompuTabRef());
    bool failed = false;
    if (table == nullptr) {
      message_stack_.Append(DDMsgWarning, kMsgTableMissing, entry.Name(), entry.CompuTabRef());
      failed = true;
    } else if (scaling.IsValid()) {
      failed = AttachTable(scaling, entry, *table) != 0;
    }
    if (failed) Drop(entry);
  }
  return 0;
}

// Writes `table` on `scaling`: its OutVal texts (verbal tables), conversion
// type 7 (COMPU_VTAB_RANGE), the values, "TableName" and the default value.
// Returns 1 after 8472 when the scaling cannot take the table, else 0
// (a table name or default value that fails only warns, 8471).
int QVCASAP2Scalings::AttachTable(QVCDDScaling& scaling, const QVCASAP2Scaling& entry,
                                  const QVCASAP2CompuTab& table) {
  const char* name = entry.Name();
  auto failed = [&](const char* property) {
    message_stack_.Append(DDMsgWarning, kMsgScalingPropertyFailed, name, property);
    return 1;
  };
  std::uint32_t width = 2;
  if (table.GetKind() != QVCASAP2CompuTab::kCompuTab) {
    if (table.GetKind() == QVCASAP2CompuTab::kCompuVtab) width = 1;
    QVCListOfCharBuffers list(table.Text(0));
    if (!BuildTextList(table, list)) return failed("ConversionStrings");
    if (table.GetKind() == QVCASAP2CompuTab::kCompuVtabRange &&
        scaling.SetConversionType(kConversionVerbalRange) != DD_OK)
      return failed("ConversionType");
    if (scaling.SetConversionStrings(&list) != DD_OK) return failed("ConversionStrings");
  }
  if (scaling.SetConversionTable(table.Values(), static_cast<std::uint32_t>(table.Count()),
                                 width) != DD_OK)
    return failed("ConversionTable");
  if (scaling.WriteString2DDK("TableName", table.Name()) != DD_OK)
    message_stack_.Append(DDMsgWarning, kMsgScalingPropertyWarning, name, "TableName");
  if (table.DefaultValue() != nullptr && scaling.SetDefaultValue(table.DefaultValue()) != DD_OK)
    message_stack_.Append(DDMsgWarning, kMsgScalingPropertyWarning, name, "DefaultValue");
  return 0;
}

// Renames the entry and its object to name + "_###_" (so variables no longer
// find it) and schedules the object for deletion.
void QVCASAP2Scalings::Drop(QVCASAP2Scaling& entry) {
  const std::size_t length = std::strlen(entry.Name());
  A2LHeapPtr<char> dropped = A2LHeapArray<char>(length + sizeof kDroppedSuffix);
  const DDHandle handle = entry.Handle();
  if (dropped != nullptr) {
    std::memcpy(dropped.get(), entry.Name(), length);
    std::memcpy(dropped.get() + length, kDroppedSuffix, sizeof kDroppedSuffix);
    // The index views the old name block: empty it before the block goes;
    // the next lookup rebuilds it.
    by_name_.clear();
    index_stale_ = true;
    entry.name_ = std::move(dropped);
    (void)QVCDDObject(handle).Rename(entry.Name(), 0);
  } else {
    // Without memory for the new name the entry keeps its name but loses
    // its object, so no variable is given a scaling about to be deleted.
    entry.handle_ = kDDNoHandle;
  }
  ScheduleDeletion(handle);
}
