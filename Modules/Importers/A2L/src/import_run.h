// One run of the A2L import: what the exported Import does.
#pragma once

#include "plugin/plugin_parameter.h"

// Imports the A2L file named by the "file" parameter into the current data
// dictionary. Returns 1 when the file was imported, 0 otherwise; every step
// and problem is on the plug-in's message stack. A failed run deletes the
// application and subsystems it made (as long as the dictionary lets it).
int RunImport(int count, const QVPluginParameter* parameters);
