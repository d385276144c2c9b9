// MODULE begin: the subsystem name by the import's "mode", the skeleton of
// data dictionary objects that the keyword handlers write into, and the
// connection of the variable handlers to it.
#pragma once

#include "asap2/asap2_records.h"

// Sets up the MODULE `record` names. Returns 0, or 1 when the name is
// refused (mode -1, message 8405), the skeleton cannot be made or the
// handlers cannot be connected (messages 8403, 8406 or 8550); the failure
// flag is then set. Objects made before a failure stay for the roll-back.
int ModuleBegin(const Asap2Module& record);

// Makes the skeleton for the subsystem name `name`: the build with its
// "Module" symbol group, the subsystem with its module, variable classes and
// block-group reference on the application, the "Typedefs" group with the
// base typedefs and the "Variables" group. Returns 0 or 1 (message appended,
// failure flag set).
int BuildModuleSkeleton(const char* name);
