// Removal of everything a failed DBC import created.
#pragma once

#include "src/run_state.h"

// Deletes the subsystems that the application of this import references
// through its block-group references, the subsystem this import created (also
// when its reference could not be recorded), and the application. Objects
// that were never created are skipped. The dictionary is left as it was
// before the import.
void RollBack(DBCRunState& state);
