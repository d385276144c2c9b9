// The IF_DATA handler: stores the module-level IF_DATA records of the MODULE
// being read. ASAP1B_CCP, NUX_VRA1 and NUX_PLO1 go through the models of the
// IF_DATA object library (QVCIFDataParser::WriteCpp2DD, the stored form of
// docs/ifdata-stored-form.md); every other IF_DATA, and a model record
// without blob, becomes an IF_DATA object with its blob, XCP with the blob
// offsets of its sections. The block texts are added at module end by the
// block pass.
#pragma once

#include "asap2/asap2_records.h"

// The IF_DATA callback's work for the list starting at `first`. Returns 1
// when a model could not be parsed (NUX) or written (the import is then
// rolled back), else 0. A list outside any MODULE stores nothing.
int StoreModuleIFData(const Asap2IfData* first);
