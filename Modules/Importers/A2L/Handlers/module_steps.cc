// The other handlers' steps of MODULE begin and end. A step whose handler is
// not there yet does nothing and reports success; the comment says what it
// is for.
#include "Handlers/module_steps.h"

#include "src/handler_instances.h"

using namespace qvddapi;

// Resets deposit mode 1, byte order 0 and the alignments 1, 2, 4, 4, 4.
void ResetModuleCommonSettings() {}

// Adds CAL, CALMESS, DISP and DISPWRITE with their class settings.
int CreateVariableClasses() { return 0; }

// Adds UBYTE ... STRUCT_DUMMY to the "Typedefs" group and keeps their handles.
int CreateBaseTypedefs() { return Typedefs().CreateBaseTypedefs(ModuleObjects().typedefs); }

// Adds the scaling "NO_COMPU_METHOD" that variables without conversion use.
int CreateDefaultScaling() { return Scalings().AddDefaultScaling(ModuleObjects().subsystem); }

// Writes the MOD_COMMON alignments as Int8 ... Float64 alignments on both objects.
int WriteBaseTypeAlignments(QVCDDBaseTypes subsystem, QVCDDBaseTypes target) {
  (void)subsystem;
  (void)target;
  return 0;
}

// Returns the byte order that MOD_COMMON's BYTE_ORDER set.
std::int32_t ModuleByteOrder() { return 0; }

// Attaches the conversion tables to the scalings of their COMPU_METHODs.
int WriteScalings() { return Scalings().WriteConversionTables(); }

// Attaches each measurement's scaling by name and the module byte order.
int WriteMeasurements() { return 0; }

// Gives each axis point table its typedef, components, scalings and inputs.
int WriteAxisPts() { return 0; }

// Gives each characteristic its typedef, components, scalings, shared axes and inputs.
int WriteCharacteristics() { return 0; }

// Builds the views of FUNCTION and GROUP with block references to the value blocks.
int BuildHierarchy(const char* module_name) {
  A2LModuleObjects& o = ModuleObjects();
  Hierarchy().SetModuleName(module_name);
  return Hierarchy().BuildViews(o.subsystem, o.variables);
}
