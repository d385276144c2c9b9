// The AXIS_PTS callback of QVCASAP2AxisPts: the keyword checks, the variable
// with its symbol, properties and value block, the registry entry and the
// registry access of the module end.
//
// One callback runs once per AXIS_PTS of a file: the name is taken by the
// creation itself (5013 when it exists), and nothing is looked up.
#include <new>

#include "Handlers/axis_pts.h"
#include "Handlers/axis_pts_messages.h"
#include "Handlers/characteristics.h"
#include "src/report_keyword.h"

using namespace qvddapi;

namespace {

constexpr char kKeyword[] = "AXIS_PTS";
constexpr char kIgnored[] = "The keyword is ignored.";
constexpr char kNotCreated[] = "No variable created.";
constexpr std::int32_t kValueBlockType = 209;
constexpr std::int32_t kDepositDifference = 1;  // parser code of DEPOSIT DIFFERENCE

// The entry's texts and flags from the record; false when memory runs out.
bool FillEntry(const Asap2AxisPts& record, QVCASAP2VariableDescription& entry) {
  try {
    entry.name = record.name;
    entry.conversion_name = record.conversion;
    entry.deposit_name = record.deposit;
    entry.input_quantity = record.input_quantity;
    entry.format = record.format == nullptr
                       ? std::string("NONE")
                       : QVCASAP2Characteristics::NormalisedFormat(record.format);
  } catch (const std::bad_alloc&) {
    return false;
  }
  entry.no_deposit_mode = record.deposit_mode == nullptr ? 1 : 0;
  entry.object_type = 1;
  entry.ecu_address = record.address;
  entry.max_axis_points = static_cast<std::int32_t>(record.max_axis_points);
  entry.axis_table = 1;
  entry.module_byte_order = record.byte_order == nullptr ? 1 : 0;
  return true;
}

}  // namespace

int QVCASAP2AxisPts::OnAxisPts(const Asap2AxisPts* record) {
  if (record == nullptr) return 0;
  const Asap2AxisPts& r = *record;
  const auto report = [&](const char* sub_keyword, const char* detail, const char* reason) {
    (void)ReportKeyword(message_stack_, DDMsgWarning, kKeyword, r.name, sub_keyword, detail,
                        reason);
  };
  if (r.ref_memory_segment != nullptr) report("REF_MEMORY_SEGMENT", nullptr, kIgnored);
  if (r.ecu_address_extension != nullptr) report("ECU_ADDRESS_EXTENSION", nullptr, kIgnored);
  bool usable = true;
  if (r.guard_rails != nullptr) {
    report("GUARD_RAILS", nullptr, kNotCreated);
    usable = false;
  }
  if (r.deposit_mode != nullptr && *r.deposit_mode == kDepositDifference) {
    report("DEPOSIT", "DIFFERENCE", kNotCreated);
    usable = false;
  }
  if (usable) CreateTable(r);
  return 0;
}

void QVCASAP2AxisPts::CreateTable(const Asap2AxisPts& record) {
  QVCASAP2VariableDescription entry;
  // The texts are copied first, so running out of memory leaves nothing.
  if (!FillEntry(record, entry)) {
    message_stack_.Append(DDMsgWarning, kMsgAxisPtsTextNotStored, record.name);
    return;
  }
  if (!CreateObjects(record, entry)) return;
  try {
    entries_.push_back(std::move(entry));
  } catch (const std::bad_alloc&) {
    message_stack_.Append(DDMsgWarning, kMsgAxisPtsTextNotStored, record.name);
    DeleteEntryObjects(entry);
  }
}

bool QVCASAP2AxisPts::CreateObjects(const Asap2AxisPts& record,
                                    QVCASAP2VariableDescription& entry) {
  const char* name = record.name;
  const DDStatus created = variable_.Create(name, variable_group_.GetHandle(), 0);
  if (created != DD_OK) {
    if (created == DD_ERR_NAME_TAKEN)
      message_stack_.Append(DDMsgWarning, kMsgAxisPtsNameTaken, kKeyword, name);
    else
      message_stack_.Append(DDMsgWarning, kMsgAxisPtsNotCreated, kAxisPtsVariableText, name);
    return false;
  }
  entry.variable = variable_.GetHandle();
  DDStatus status = DD_OK;
  symbol_ = symbol_group_.AddSymbolObject(name, &status, 0);
  if (status != DD_OK || !symbol_.IsValid()) {
    message_stack_.Append(DDMsgWarning, kMsgAxisPtsNotCreated, kAxisPtsSymbolText, name);
    // A variable without its entry would never be completed: it goes too.
    DeleteEntryObjects(entry);
    return false;
  }
  entry.symbol = symbol_.GetHandle();
  if (WriteProperties(record, entry) != 0) {
    DeleteEntryObjects(entry);
    return false;
  }
  DDHandle block = kDDNoHandle;
  if (AddValueBlock(name, kValueBlockType, entry.variable, &block) != DD_OK) {
    message_stack_.Append(DDMsgWarning, kMsgAxisPtsNotCreated, kAxisPtsBlockText, name);
    entry.value_block = block;
    DeleteEntryObjects(entry);
    message_stack_.Append(DDMsgWarning, kMsgAxisPtsDeleted, kAxisPtsVariableText, name);
    return false;
  }
  entry.value_block = block;
  return true;
}

const QVCASAP2VariableDescription* QVCASAP2AxisPts::GetEntry(int index) const {
  if (index < 0 || index >= GetEntryCount()) return nullptr;
  return &entries_[static_cast<std::size_t>(index)];
}

void QVCASAP2AxisPts::ClearModuleData() {
  QVCASAP2Generic::ClearModuleData();
  entries_ = decltype(entries_)();
  variable_.SetHandle(kDDNoHandle);
  component_.SetHandle(kDDNoHandle);
  symbol_.SetHandle(kDDNoHandle);
}
