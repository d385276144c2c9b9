// The PROJECT, HEADER and MODULE callbacks. The work is done by the project
// and module handler (Handlers/project_header.h, module_begin.h,
// module_end.h); here the handlers' module data is forgotten at every MODULE
// begin and end, so a module-end writer only ever sees its own MODULE.
#include "src/project_module_callbacks.h"

#include "Handlers/module_begin.h"
#include "Handlers/module_end.h"
#include "Handlers/project_header.h"
#include "src/handler_instances.h"
#include "src/run_state.h"

int OnProject(const Asap2Project* record) {
  if (record == nullptr) return ProjectEnd();
  RunState().project_seen = true;
  return ProjectBegin(*record);
}

int OnHeader(const Asap2Header* record) { return record != nullptr ? HeaderBlock(*record) : 0; }

int OnModule(const Asap2Module* record) {
  if (record != nullptr) {
    ClearAllModuleData();
    return ModuleBegin(*record);
  }
  const int result = ModuleEnd();
  ClearAllModuleData();
  return result;
}
