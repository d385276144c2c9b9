// The keyword callbacks of the handlers (IF_DATA, MOD_COMMON, MOD_PAR,
// RECORD_LAYOUT, the conversion methods and tables, MEASUREMENT, AXIS_PTS,
// CHARACTERISTIC, FUNCTION, GROUP). Each returns 0 to let the parser go on
// and 1 after an error that ends the import.
#pragma once

#include "asap2/asap2_api.h"

int OnIfData(const Asap2IfData* first);
int OnModCommon(const Asap2ModCommon* record);
int OnModPar(const Asap2ModPar* record);
int OnRecordLayout(const Asap2RecordLayout* record);
int OnCompuMethod(const Asap2CompuMethod* record);
int OnCompuTab(const Asap2CompuTab* record);
int OnCompuVtab(const Asap2CompuTab* record);
int OnCompuVtabRange(const Asap2CompuVtabRange* record);
int OnMeasurement(const Asap2Measurement* record);
int OnAxisPts(const Asap2AxisPts* record);
int OnCharacteristic(const Asap2Characteristic* record);
int OnFunction(const Asap2Function* record);
int OnGroup(const Asap2Group* record);
