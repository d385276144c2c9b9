// The keyword callbacks hand each record to its handler. The handlers' keyword
// behaviour is added handler by handler; until a handler takes its keyword,
// its callback does the part common to all keyword callbacks (pump the
// pending paint messages, note the block line where the block pass needs it)
// and lets the parser go on.
#include "src/keyword_callbacks.h"

#include "Handlers/if_data.h"
#include "src/handler_instances.h"
#include "src/paint_pump.h"
#include "src/run_state.h"

namespace {

void NoteBlockLine() { RunState().last_block_line = RunState().current_line; }

}  // namespace

// The IF_DATA handler stores the blocks; the block pass reads the line.
int OnIfData(const Asap2IfData* first) {
  PumpPaintMessages();
  if (!first) return 0;
  NoteBlockLine();
  return StoreModuleIFData(first);
}

// The module common settings handler keeps the module's deposit, byte order
// and alignments.
int OnModCommon(const Asap2ModCommon* record) {
  if (record == nullptr) return 0;
  (void)ModCommon().ReadModCommon(record);
  NoteBlockLine();
  return 0;
}

// The module parameters handler writes the memory segments, target
// information and calibration methods into the build.
int OnModPar(const Asap2ModPar* record) {
  if (record == nullptr) return 0;
  (void)ModPar().ReadModPar(record);
  NoteBlockLine();
  return 0;
}

// The typedefs handler makes the typedef of the record layout.
int OnRecordLayout(const Asap2RecordLayout* record) { return Typedefs().OnRecordLayout(record); }

// The scalings handler makes the scaling and records the conversion tables.
int OnCompuMethod(const Asap2CompuMethod* record) { return Scalings().OnCompuMethod(record); }

int OnCompuTab(const Asap2CompuTab* record) { return Scalings().OnCompuTab(record); }

int OnCompuVtab(const Asap2CompuTab* record) { return Scalings().OnCompuVtab(record); }

int OnCompuVtabRange(const Asap2CompuVtabRange* record) {
  return Scalings().OnCompuVtabRange(record);
}

// The measurements handler makes the variable and its registry entry.
int OnMeasurement(const Asap2Measurement* record) {
  PumpPaintMessages();
  return Measurements().AddMeasurement(record);
}

// The axis point tables handler makes the variable and its registry entry.
int OnAxisPts(const Asap2AxisPts* record) {
  PumpPaintMessages();
  return AxisPts().OnAxisPts(record);
}

// The characteristics handler makes the variable and its registry entry.
int OnCharacteristic(const Asap2Characteristic* record) {
  return Characteristics().OnCharacteristic(record);
}

// The hierarchy handler records the FUNCTION and GROUP for the module end.
int OnFunction(const Asap2Function* record) {
  PumpPaintMessages();
  return Hierarchy().OnFunction(record);
}

int OnGroup(const Asap2Group* record) {
  PumpPaintMessages();
  return Hierarchy().OnGroup(record);
}
