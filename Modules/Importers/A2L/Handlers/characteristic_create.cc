// Creating a characteristic: the registry entry, the variable with its
// symbol (CURVE, MAP) and value block, the stored axis descriptions, and the
// registry access of the module-end writers.
#include <cstring>
#include <new>

#include "Handlers/characteristic_messages.h"
#include "Handlers/characteristics.h"
#include "src/handler_instances.h"

using namespace qvddapi;

// Adds 'f' when no d, e, f or g occurs anywhere in the text. For example, "%8.3" becomes "%8.3f",
// while "%6.2d" stays unchanged.
std::string QVCASAP2Characteristics::NormalisedFormat(const char* format) {
  std::string text(format);
  if (text.find_first_of("defg") == std::string::npos) text += 'f';
  return text;
}

// Gives the block type of the value block, and 0 for any type not listed.
std::int32_t QVCASAP2Characteristics::BlockType(std::int32_t type) {
  switch (type) {
    case kCharValue:
      return 203;
    case kCharCurve:
      return 206;
    case kCharMap:
      return 207;
    case kCharCuboid:
      return 208;
    case kCharValBlk:
      return 204;
    case kCharAscii:
      return 205;
    default:
      return 0;
  }
}

// The steps run in this order: fill the entry, create the objects, store the axis descriptions,
// then register the entry. A failure stops at its step, and the steps that created objects first
// report the failure and mark or delete them. The placeholder types are fetched again for each
// characteristic.
void QVCASAP2Characteristics::CreateCharacteristic(const Asap2Characteristic& record) {
  float64_dummy_ = Typedefs().GetFloat64Dummy();
  struct_dummy_ = Typedefs().GetStructDummy();
  QVCASAP2VariableDescription entry;
  if (FillEntry(record, entry) != 0) return;
  if (CreateObjects(record, entry) != 0) return;
  if (record.type == kCharCurve || record.type == kCharMap) {
    int number = 1;
    // Axis numbers start at 1 and follow the order of the AXIS_DESCR records.
    for (const Asap2AxisDescr* a = record.axis_descr; a != nullptr; a = a->next, ++number) {
      if (StoreAxisDescription(record, *a, number, entry) != 0) {
        // The variable, symbol and value block would keep their placeholder
        // types: the module end deletes them.
        MarkForDeletion(entry);
        return;
      }
    }
  }
  // An entry that cannot be registered would leave its objects unreachable by the module-end
  // writers, so they are marked for deletion.
  try {
    entries_.push_back(std::move(entry));
  } catch (const std::bad_alloc&) {
    message_stack_.Append(DDMsgWarning, kMsgCharTextNotStored, record.name);
    MarkForDeletion(entry);
  }
}

int QVCASAP2Characteristics::FillEntry(const Asap2Characteristic& record,
                                       QVCASAP2VariableDescription& entry) {
  entry.ecu_address = record.address;
  entry.object_type = record.type;
  try {
    entry.name = record.name;
    entry.conversion_name = record.conversion;
    entry.deposit_name = record.deposit;
    // A missing format is stored as "NONE" and is never normalised.
    entry.format = record.format == nullptr ? std::string("NONE") : NormalisedFormat(record.format);
  } catch (const std::bad_alloc&) {
    message_stack_.Append(DDMsgWarning, kMsgCharTextNotStored, record.name);
    return 1;
  }
  // module_byte_order tells the module end that this characteristic had no BYTE_ORDER of its own.
  if (record.byte_order == nullptr) entry.module_byte_order = 1;
  // has_bit_mask tells a given mask of 0 apart from no mask.
  if (record.bit_mask != nullptr) {
    entry.bit_mask = *record.bit_mask;
    entry.has_bit_mask = 1;
  }
  return 0;
}

int QVCASAP2Characteristics::CreateObjects(const Asap2Characteristic& record,
                                           QVCASAP2VariableDescription& entry) {
  const char* name = record.name;
  // The variable is created first, because every object after it is kept in the same entry for
  // deletion.
  const DDStatus created = variable_.Create(name, variable_group_.GetHandle(), 0);
  if (created != DD_OK) {
    // A taken name gets its own message, naming the keyword. All other failures use the generic
    // not-created message.
    if (created == DD_ERR_NAME_TAKEN)
      message_stack_.Append(DDMsgWarning, kMsgCharNameTaken, "CHARACTERISTIC", name);
    else
      message_stack_.Append(DDMsgWarning, kMsgCharNotCreated, kCharVariableText, name);
    return 1;
  }
  entry.variable = variable_.GetHandle();
  const bool structure = record.type == kCharCurve || record.type == kCharMap;
  // Only CURVE and MAP get a symbol object. When it fails, the variable already made is marked for
  // deletion, not deleted here.
  if (structure) {
    DDStatus status = DD_OK;
    symbol_ = symbol_group_.AddSymbolObject(name, &status, 0);
    if (status != DD_OK || !symbol_.IsValid()) {
      message_stack_.Append(DDMsgWarning, kMsgCharNotCreated,
                            "Symbol object corresponding to Variable ", name);
      MarkForDeletion(entry);
      return 1;
    }
    entry.symbol = symbol_.GetHandle();
  }
  // A build that fails deletes the objects at once and adds a deleted message.
  const int built = structure ? BuildCurveOrMap(record, entry) : BuildScalar(record, entry);
  if (built == 1) {
    DeleteObjects(entry);
    message_stack_.Append(DDMsgWarning, kMsgCharDeleted, kCharVariableText, name);
    return 1;
  }
  DDHandle block = kDDNoHandle;
  // The block handle AddValueBlock returns is stored even on failure, so DeleteObjects can remove
  // whatever was created of it.
  if (AddValueBlock(name, BlockType(record.type), entry.variable, &block) != DD_OK) {
    message_stack_.Append(DDMsgWarning, kMsgCharNotCreated,
                          "Block(View) object corresponding to CHARACTERISTIC ", name);
    entry.value_block = block;
    DeleteObjects(entry);
    message_stack_.Append(DDMsgWarning, kMsgCharDeleted, kCharVariableText, name);
    return 1;
  }
  entry.value_block = block;
  return 0;
}

void QVCASAP2Characteristics::DeleteObjects(QVCASAP2VariableDescription& entry) {
  DeleteEntryObjects(entry);
}

const QVCASAP2VariableDescription* QVCASAP2Characteristics::GetEntry(int index) const {
  // Any index outside 0 to GetEntryCount() - 1 gives nullptr, and the axis getters below pass that
  // on.
  if (index < 0 || index >= GetEntryCount()) return nullptr;
  return &entries_[static_cast<std::size_t>(index)];
}

const QVCASAP2AxisDescription* QVCASAP2Characteristics::GetAxisDescription(int index,
                                                                           int axis) const {
  const QVCASAP2VariableDescription* entry = GetEntry(index);
  return entry == nullptr ? nullptr : entry->Axis(axis);
}

DDHandle QVCASAP2Characteristics::GetAxisComponent(int index, int axis) const {
  const QVCASAP2VariableDescription* entry = GetEntry(index);
  // Axis numbers outside 1 to 3 give kDDNoHandle without a lookup.
  if (entry == nullptr || axis < 1 || axis > 3) return kDDNoHandle;
  return entry->AxisComponent(axis);
}

void QVCASAP2Characteristics::ClearModuleData() {
  QVCASAP2Generic::ClearModuleData();
  // Assigning a new empty vector releases the entries' storage as well as the entries.
  entries_ = decltype(entries_)();
  // Clearing the handles of the working objects keeps a later module from writing to this module's
  // objects.
  variable_.SetHandle(kDDNoHandle);
  component_.SetHandle(kDDNoHandle);
  symbol_.SetHandle(kDDNoHandle);
}
