// The other handlers' steps of MODULE begin and end. A step whose handler is
// not there yet does nothing and reports success; the comment says what it
// is for.
#include "Handlers/module_steps.h"

#include "src/handler_instances.h"

using namespace qvddapi;

// Resets deposit mode 1, byte order 0 and the alignments 1, 2, 4, 4, 4.
void ResetModuleCommonSettings() { ModCommon().ResetSettings(); }

// Adds CAL, CALMESS, DISP and DISPWRITE with their class settings; a class
// that fails is reported and left out, so the result is always 0.
int CreateVariableClasses() {
  A2LModuleObjects& o = ModuleObjects();
  QVCDDVariableClassGroup group = o.subsystem.GetVariableClassGroup();
  ParserHelper().CreateVariableClasses(group, o.variable_classes);
  return 0;
}

// Adds UBYTE ... STRUCT_DUMMY to the "Typedefs" group and keeps their handles.
int CreateBaseTypedefs() { return Typedefs().CreateBaseTypedefs(ModuleObjects().typedefs); }

// Adds the scaling "NO_COMPU_METHOD" that variables without conversion use.
int CreateDefaultScaling() { return Scalings().AddDefaultScaling(ModuleObjects().subsystem); }

// Writes the MOD_COMMON alignments as Int8 ... Float64 alignments on both objects.
int WriteBaseTypeAlignments(QVCDDBaseTypes subsystem, QVCDDBaseTypes target) {
  return ModCommon().WriteAlignments(subsystem, target);
}

// Returns the byte order that MOD_COMMON's BYTE_ORDER set.
std::int32_t ModuleByteOrder() { return ModCommon().GetModuleByteOrder(); }

// Attaches the conversion tables to the scalings of their COMPU_METHODs.
int WriteScalings() { return Scalings().WriteConversionTables(); }

// Attaches each measurement's scaling by name and the module byte order.
int WriteMeasurements() { return Measurements().WriteEntries(); }

// Gives each axis point table its typedef, components, scalings and inputs.
int WriteAxisPts() { return AxisPts().WriteEntries(); }

// Gives each characteristic its typedef, components, scalings, shared axes and inputs.
int WriteCharacteristics() { return Characteristics().WriteEntries(); }

// Builds the views of FUNCTION and GROUP with block references to the value blocks.
int BuildHierarchy(const char* module_name) {
  A2LModuleObjects& o = ModuleObjects();
  Hierarchy().SetModuleName(module_name);
  return Hierarchy().BuildViews(o.subsystem, o.variables);
}
