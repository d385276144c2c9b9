// The PROJECT, HEADER and MODULE callbacks: the application of the import and
// one subsystem per MODULE, both entered in the roll-back list. A null record
// marks the end of the PROJECT or MODULE block.
#pragma once

#include "asap2/asap2_api.h"

// Begin: makes the application named after the A2L file (numbered when the
// name is taken). Returns 0, or 1 when it cannot be made (message 8404).
int OnProject(const Asap2Project* record);
// Notes the block line for the block pass. Returns 0.
int OnHeader(const Asap2Header* record);
// Begin: forgets the handlers' data of any earlier MODULE and makes the
// subsystem with its module. End: deletes the objects the handlers marked and
// forgets the module's data. Returns 0, or 1 when the MODULE cannot be set up.
int OnModule(const Asap2Module* record);
