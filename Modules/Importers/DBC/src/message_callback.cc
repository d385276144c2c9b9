// Each message becomes a structured variable named by its identifier in the
// variable group of its transmitting node, with a block group in the model
// view and a raster "ID: <identifier>".
#include <cstdio>
#include <string>

#include "src/callbacks.h"
#include "src/messages.h"
#include "src/run_state.h"
#include "src/skeleton.h"

using namespace qvddapi;

namespace {

constexpr std::uint32_t kExtendedFlag = 0x80000000u;
constexpr std::int32_t kRasterUnitDefault = 1000;

// Reports an identifier met twice; the message is not created.
void ReportDuplicate(const DBCMessageRecord& record, std::int32_t kind) {
  std::string text1 = std::to_string(record.identifier) + " (" + record.name + ")";
  if (kind == kDBCMessageExtended) {
    std::string text2 = std::to_string(record.identifier | kExtendedFlag);
    ReportFailure(DDMsgError, dbcmsg::kDuplicateExtended, text1.c_str(), text2.c_str());
  } else {
    ReportFailure(DDMsgError, dbcmsg::kDuplicateStandard, text1.c_str());
  }
}

// Reports an object of the message that could not be created.
bool CreationFailed(const char* what, const char* name) {
  Report(DDMsgDetail, dbcmsg::kNotCreated, what);
  ReportFailure(DDMsgDetail, dbcmsg::kNotCreated, name);
  return false;
}

// Class, size, type and display name of the message variable.
void SetMessageVariable(DBCRunState& state, QVCDDVariable& variable,
                        const DBCMessageRecord& record) {
  DDHandle structure = state.standard_typedefs[kTypedefStruct];
  // The bit count keeps the low 16 bits of DLC x 8.
  std::uint16_t bits = static_cast<std::uint16_t>(static_cast<std::uint32_t>(record.dlc) * 8u);
  bool failed = structure == kDDNoHandle;
  failed |= variable.SetClass(state.measurement_class.GetHandle()) != DD_OK;
  failed |= variable.SetNumberOfBits(bits) != DD_OK;
  failed |= variable.SetStartBit(0) != DD_OK;
  failed |= variable.SetType(structure) != DD_OK;
  failed |= variable.SetDisplayIdentifier(record.name) != DD_OK;
  if (failed) Report(DDMsgWarning, dbcmsg::kSettingFailed, "Variable");
}

void CreateRaster(DBCRunState& state, const DBCMessageRecord& record) {
  DDStatus status = DD_OK;
  QVCDDRaster raster =
      state.subsystem.GetRTOS().AddRaster(RasterName(record.identifier).c_str(), &status, 0);
  state.current_raster = raster.GetHandle();
  if (status != DD_OK) {
    ReportFailure(DDMsgDetail, dbcmsg::kNotCreated, "RTOS->Raster");
    return;
  }
  bool failed = raster.SetDescription("Generated Raster by DBC Import") != DD_OK;
  failed |= raster.SetRasterID(record.identifier) != DD_OK;
  failed |= raster.SetRate(1.0) != DD_OK;
  failed |= raster.SetUnit(kRasterUnitDefault) != DD_OK;
  // DLC x 8 in 32 bits (wrapping like the hardware word, never overflowing).
  std::int32_t bits = static_cast<std::int32_t>(static_cast<std::uint32_t>(record.dlc) * 8u);
  failed |= raster.WriteInt32Scalar2DDK("NumberOfBits", bits, 0) != DD_OK;
  if (failed) Report(DDMsgWarning, dbcmsg::kSettingFailed, "Raster");
}

}  // namespace

bool OnMessage(const DBCMessageRecord* record) {
  DBCRunState& state = RunState();
  std::int32_t kind = record->kind == kDBCMessageExtended || record->kind == kDBCMessageNoImport
                          ? record->kind
                          : kDBCMessageStandard;
  state.current_kind = kind;
  state.current_created = false;
  if (kind == kDBCMessageNoImport) {
    Report(DDMsgWarning, dbcmsg::kMessageSkipped, record->name);
    return true;
  }
  // The identifier counts as met from here on, also when its objects fail.
  if (!state.message_ids.insert(record->identifier).second) {
    ReportDuplicate(*record, kind);
    return true;
  }

  DDStatus status = DD_OK;
  QVCDDBlockGroup node_blocks =
      state.block_group_root.AddBlockGroup(record->transmitter, &status, 1);
  if (status != DD_OK) return CreationFailed("BlockGroup", record->transmitter);
  (void)node_blocks.WriteInt32Scalar2DDK("InternalBlockGroupFlags", 1, 0);
  QVCDDVariableGroup node_variables =
      state.variables_root.AddVariableGroup(record->transmitter, &status, 1);
  if (status != DD_OK) return CreationFailed("Variablesgroup Node", record->transmitter);

  std::string id_text = std::to_string(record->identifier);
  QVCDDBlockGroup blocks = node_blocks.AddBlockGroup(id_text.c_str(), &status, 1);
  if (status != DD_OK) return CreationFailed("BlockGroup", id_text.c_str());
  QVCDDVariable variable = node_variables.AddVariableObject(id_text.c_str(), &status, 1);
  if (status != DD_OK) return CreationFailed("Variable Node", id_text.c_str());

  SetMessageVariable(state, variable, *record);
  if (variable.AddComponents() != DD_OK)
    ReportFailure(DDMsgDetail, dbcmsg::kNotCreated, "VariableComponents");
  CreateRaster(state, *record);

  state.current_created = true;
  state.current_identifier = record->identifier;
  std::snprintf(state.current_prefix, sizeof state.current_prefix, "_SG%010u", record->identifier);
  state.current_variable = variable;
  state.current_block_group = blocks;
  state.message_table[record->identifier] = variable.GetHandle();
  return true;
}
