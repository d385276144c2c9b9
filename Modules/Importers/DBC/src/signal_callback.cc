// Each signal becomes a component variable of the message reported before it,
// with a generated linear scaling, a standard typedef chosen by size and sign,
// a block in the message's block group and a reference to the message's
// raster.
#include <string>

#include "src/callbacks.h"
#include "src/messages.h"
#include "src/run_state.h"
#include "src/skeleton.h"

using namespace qvddapi;

namespace {

constexpr std::int32_t kMaxBits = 32;
constexpr std::int32_t kConversionLinear = 1;
constexpr std::int32_t kBlockTypeSignal = 200;

// Appends 8329 (information) when a setting of the signal failed; the signal
// is kept without it.
void Check(DDStatus status, const char* what) {
  if (status != DD_OK) Report(DDMsgInfo, dbcmsg::kSettingFailed, what);
}

// The standard typedef of a signal: by bit count and sign, "Float32" for a
// signal declared as IEEE single (SIG_VALTYPE_ 1). kStandardTypedefCount for
// a value type that is neither +1 nor -1.
StandardTypedef TypedefOf(const DBCSignalRecord& record) {
  if (record.encoding == kDBCEncodingFloat32) return kTypedefFloat32;
  bool is_signed;
  if (record.valueType == 1) {
    is_signed = false;
  } else if (record.valueType == -1) {
    is_signed = true;
  } else {
    return kStandardTypedefCount;
  }
  if (record.bitCount <= 8) return is_signed ? kTypedefInt8 : kTypedefUInt8;
  if (record.bitCount <= 16) return is_signed ? kTypedefInt16 : kTypedefUInt16;
  return is_signed ? kTypedefInt32 : kTypedefUInt32;
}

QVCDDScaling CreateScaling(DBCRunState& state, const DBCSignalRecord& record) {
  // One buffer for the names of all scalings of the run.
  std::string& name = state.scaling_name;
  name.assign(state.current_prefix);
  name.append(record.name);
  DDStatus status = DD_OK;
  QVCDDScaling scaling = state.subsystem.AddScalingObject(name.c_str(), &status, 0);
  if (!scaling.IsValid()) {
    ReportFailure(DDMsgDetail, dbcmsg::kObjectMissing, "Scaling");
    return scaling;
  }
  // Descriptive settings of a scaling just made: their statuses are not checked.
  (void)scaling.SetDescription("Generated Scaling by DBC Parser");
  (void)scaling.SetUnit(record.unit);
  (void)scaling.SetConversionType(kConversionLinear);
  (void)scaling.SetLSB(record.factor);
  (void)scaling.SetOffset(record.offset);
  return scaling;
}

void SetSignalVariable(DBCRunState& state, QVCDDVariable& variable, const QVCDDScaling& scaling,
                       const DBCSignalRecord& record) {
  DDHandle measurement = state.measurement_class.GetHandle();
  Check(variable.SetScaling(scaling.GetHandle()), "Variable->Scaling");
  Check(variable.SetClass(measurement), "Variable->Class");
  Check(variable.SetStartBit(static_cast<std::uint32_t>(record.startBit)), "Variable->BitStart");
  Check(variable.SetNumberOfBits(static_cast<std::uint32_t>(record.bitCount)),
        "Variable->BitCount");
  Check(variable.SetDisplayIdentifier(record.name), "Variable->DisplayIdentifier");
  Check(variable.SetByteOrder(record.byteOrder == 1 ? 0 : -1), "Variable->ByteOrder");
  Check(variable.SetMin(record.minimum), "Variable->Min");
  Check(variable.SetMax(record.maximum), "Variable->Max");

  StandardTypedef type = TypedefOf(record);
  DDHandle type_handle =
      type == kStandardTypedefCount ? kDDNoHandle : state.standard_typedefs[type];
  if (type_handle == kDDNoHandle)
    Report(DDMsgDetail, dbcmsg::kObjectMissing, "Typedef");
  else
    Check(variable.SetType(type_handle), "Variable->Type");

  Check(variable.SetWidthToEmpty(), "Variable->Width");
  Check(variable.SetClass(measurement), "Variable->Class");
}

void CreateBlock(DBCRunState& state, const QVCDDVariable& variable, const char* name) {
  DDStatus status = DD_OK;
  QVCDDBlock block = state.current_block_group.AddBlockObject(name, &status, 0);
  if (!block.IsValid()) {
    Report(DDMsgInfo, dbcmsg::kNotCreated, "ModelView->Block");
    return;
  }
  Check(block.SetBlockType(kBlockTypeSignal), "ModelView->Block->BlockType");
  QVCDDBlockVariable value = block.AddBlockVariable("Value", &status, 0);
  if (status != DD_OK) Report(DDMsgInfo, dbcmsg::kNotCreated, "ModelView->Block->BlockVariable");
  Check(value.SetVariableRef(variable.GetHandle()), "ModelView->BlockVariable->VariableRef");
}

// The raster "ID: <identifier>" of the current message, made by the message
// callback (kDDNoHandle when it could not be made).
void SetRaster(DBCRunState& state, QVCDDVariable& variable) {
  if (state.current_raster == kDDNoHandle || variable.SetRaster(state.current_raster) != DD_OK)
    ReportFailure(DDMsgInfo, dbcmsg::kSettingFailed, "Raster->RasterRef");
}

// Signals that are not imported; their names are kept so that their comments
// are ignored too. Returns true when the signal is skipped.
bool Skipped(DBCRunState& state, const DBCSignalRecord& record) {
  if (state.current_kind == kDBCMessageNoImport || !state.current_created) {
    // Signals of a message that was not imported (or, after a duplicate or
    // failed message, not created) never go to another message.
    Report(DDMsgWarning, dbcmsg::kSignalOfSkippedMessage, record.name);
    return true;
  }
  if (record.bitCount > kMaxBits) {
    Report(DDMsgWarning, dbcmsg::kSignalTooWide, record.name);
    state.skipped_signals.insert(record.name);
    return true;
  }
  if (record.multiplexIndicator > 0) {
    Report(DDMsgWarning, dbcmsg::kSignalMultiplexed, record.name);
    state.skipped_signals.insert(record.name);
    return true;
  }
  return false;
}

}  // namespace

bool OnSignal(const DBCSignalRecord* record) {
  DBCRunState& state = RunState();
  if (Skipped(state, *record)) return true;

  QVCDDScaling scaling = CreateScaling(state, *record);
  DDStatus status = DD_OK;
  QVCDDVariable variable = state.current_variable.AddComponent(record->name, &status, 0);
  if (!variable.IsValid()) ReportFailure(DDMsgInfo, dbcmsg::kObjectMissing, "Variable->Components");
  SetSignalVariable(state, variable, scaling, *record);
  CreateBlock(state, variable, record->name);
  SetRaster(state, variable);
  return true;
}
