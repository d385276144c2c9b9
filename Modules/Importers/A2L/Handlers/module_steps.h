// The steps of the other keyword handlers that MODULE begin and MODULE end
// call in their fixed places: the module common settings, variable classes
// and base-type alignments, the base typedefs, the default scaling, the
// module-end writers and the function and group hierarchy.
//
// Results follow the import's convention: 0 success, 1 failure (its message
// already appended), 2 done with warnings. Each step reads the objects of the
// MODULE being read from ModuleObjects().
#pragma once

#include <cstdint>

#include "Handlers/module_objects.h"

// MODULE begin.
// Puts the module common settings (deposit, byte order, alignments) back to
// their defaults.
void ResetModuleCommonSettings();
// Makes the variable classes CAL, CALMESS, DISP and DISPWRITE in the
// subsystem's variable class group and stores their handles in
// ModuleObjects().variable_classes.
int CreateVariableClasses();
// Makes the ten base typedefs in the module's "Typedefs" group; 1 when one
// cannot be made.
int CreateBaseTypedefs();
// Makes the subsystem's default scaling "NO_COMPU_METHOD".
int CreateDefaultScaling();

// MODULE end, in the order of the module-end sequence.
// Writes the module's alignments to the subsystem's base types (`subsystem`,
// a copy) and to the build's target base types.
int WriteBaseTypeAlignments(qvddapi::QVCDDBaseTypes subsystem, qvddapi::QVCDDBaseTypes target);
// The module byte order from MOD_COMMON (0 when the MODULE has none).
std::int32_t ModuleByteOrder();
int WriteScalings();
int WriteMeasurements();
int WriteAxisPts();
int WriteCharacteristics();
// Turns FUNCTIONs and GROUPs into views; 2 for warnings, 1 for failure.
int BuildHierarchy(const char* module_name);
