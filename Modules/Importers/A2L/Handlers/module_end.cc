#include "Handlers/module_end.h"

#include <malloc.h>

#include <initializer_list>

#include "Handlers/block_pass.h"
#include "Handlers/module_objects.h"
#include "Handlers/module_steps.h"
#include "Handlers/project_messages.h"
#include "src/file_version.h"
#include "src/handler_instances.h"
#include "src/project_record.h"
#include "src/run_state.h"

using namespace qvddapi;

namespace {

int RunWriters() {
  int (*const writers[])() = {WriteScalings, WriteMeasurements, WriteAxisPts, WriteCharacteristics};
  for (auto writer : writers)
    if (writer() == 1) return 1;
  return 0;
}

void DeleteMarkedObjects() {
  Characteristics().DeleteMarked();
  AxisPts().DeleteMarked();
  Measurements().DeleteMarked();
  Scalings().DeleteMarked();
}

// The writers' registries are read by nothing after the deletions. Their
// memory goes back to the system (malloc_trim) before the views are made,
// when the dictionary grows to its largest.
void ReleaseWriterData() {
  for (QVCASAP2Generic* handler : std::initializer_list<QVCASAP2Generic*>{
           &Measurements(), &Characteristics(), &AxisPts(), &Scalings(), &Typedefs()})
    handler->ClearModuleData();
  (void)malloc_trim(0);
}

void ReportHierarchy(const char* module_name) {
  const int result = BuildHierarchy(module_name);
  if (result == 2)
    PluginMessageStack().Append(DDMsgWarning, kMsgHierarchyWarnings);
  else if (result != 0)
    PluginMessageStack().Append(DDMsgWarning, kMsgHierarchyFailed, module_name);
}

}  // namespace

int RunModuleEndSequence() {
  // The files of the block pass are read on a second thread meanwhile.
  BlockScan block_scan;
  A2LModuleObjects& o = ModuleObjects();
  const char* module_name = ProjectRecord().module_name;
  (void)o.subsystem.WriteInt8Scalar2DDK("GlobalByteOrder",
                                        static_cast<std::int8_t>(ModuleByteOrder()));
  if (RunWriters() != 0) return 1;
  DeleteMarkedObjects();
  ReleaseWriterData();
  ReportHierarchy(module_name);
  if (o.variables.GetNumOfChildren() == 0)
    PluginMessageStack().Append(DDMsgWarning, kMsgModuleWithoutVariables, module_name);
  char version[kFileVersionSize] = "";
  (void)GetFileVersion("a2limport.dll", version);
  (void)o.application.WriteString2DDK("CreatorVersion", version);
  // Nor is any other module data read by the block pass, which stores the
  // texts when the dictionary is at its largest.
  ClearAllModuleData();
  (void)malloc_trim(0);
  RunBlockPass(block_scan);
  return 0;
}

int ModuleEnd() {
  A2LModuleObjects& o = ModuleObjects();
  const QVCDDBaseTypes subsystem_types = o.base_types;
  (void)WriteBaseTypeAlignments(subsystem_types, o.build.GetTargetInfoBaseTypes());
  if (RunModuleEndSequence() != 0) {
    PluginMessageStack().Append(DDMsgError, kMsgModuleEndFailed);
    RunState().failure = true;
    return 1;
  }
  PluginMessageStack().Append(DDMsgInfo, kMsgBlockEnd, "ASAP2 MODULE", ProjectRecord().module_name);
  return 0;
}
