// The skeleton of one MODULE (BuildModuleSkeleton, module_begin.h). Each
// step stops the skeleton at its first failure.
#include "Handlers/module_begin.h"
#include "Handlers/module_objects.h"
#include "Handlers/module_steps.h"
#include "Handlers/project_messages.h"
#include "src/file_version.h"
#include "src/run_state.h"

using namespace qvddapi;

namespace {

int Fail(std::uint16_t number, const char* text1, const char* text2 = nullptr) {
  PluginMessageStack().Append(DDMsgError, number, text1, text2);
  RunState().failure = true;
  return 1;
}

// Step 1: the build named `name` below the application with its "Module"
// symbol group.
int MakeBuild(const char* name) {
  A2LModuleObjects& o = ModuleObjects();
  DDStatus status = DD_OK;
  o.build = QVCDDBuild(name, o.application.GetHandle(), &status, 1);
  if (status != DD_OK || !o.build.IsValid())
    return Fail(kMsgObjectNotCreated, "Build object corresponding to MODULE ", name);
  QVCDDSymbolGroup symbols = o.build.GetSymbolGroup();
  if (symbols.IsValid()) o.module_symbols = symbols.AddSymbolGroup("Module", &status, 0);
  if (!symbols.IsValid() || status != DD_OK || !o.module_symbols.IsValid())
    return Fail(kMsgObjectNotCreated, "Symbol group object corresponding to MODULE ", name);
  return 0;
}

// Step 2: the subsystem with its info, roll-back entry, module "Module",
// model view and variable classes.
int MakeSubsystem(const char* name) {
  A2LModuleObjects& o = ModuleObjects();
  DDStatus status = DD_OK;
  o.subsystem = QVCDDDataDict(kDDRootHandle).AddSubsystemObject(name, &status, 0);
  if (status != DD_OK || !o.subsystem.IsValid())
    return Fail(kMsgObjectNotCreated, "Subsystem object corresponding to MODULE ", name);
  char version[kFileVersionSize] = "";
  (void)GetFileVersion("a2limport.dll", version);
  (void)o.subsystem.SetSubsystemInfoCreatorName("A2L");
  (void)o.subsystem.SetSubsystemInfoCreatorVersion(version);
  (void)o.subsystem.SetSubsystemInfoDescription("Created from ASAP2 'MODULE'");
  RunState().roll_back_list.push_back(o.subsystem.GetHandle());
  o.module = o.subsystem.AddModule("Module", &status, 0);
  if (status != DD_OK || !o.module.IsValid())
    return Fail(kMsgObjectNotCreated, "Module object corresponding to MODULE ", name);
  o.model_view = o.subsystem.GetModelView();
  (void)CreateVariableClasses();
  return 0;
}

// Step 3: the application's block-group reference `name` to the model view.
int ReferenceModelView(const char* name) {
  A2LModuleObjects& o = ModuleObjects();
  if (o.application.AddBlockGroupRef(name, o.model_view.GetHandle()) != DD_OK)
    return Fail(kMsgObjectNotCreated, "Block group reference corresponding to MODULE ", name);
  return 0;
}

// Steps 4 and 5: "Typedefs" with the base typedefs, and "Variables".
int MakeGroups() {
  A2LModuleObjects& o = ModuleObjects();
  o.typedefs = o.module.GetTypedefs();
  if (!o.typedefs.IsValid()) return Fail(kMsgDefaultGroupMissing, "Typedefs");
  o.base_types = o.subsystem.GetBaseTypes();
  if (!o.base_types.IsValid() || CreateBaseTypedefs() != 0)
    return Fail(kMsgBaseTypedefsNotCreated, nullptr);
  o.variables = o.module.GetVariables();
  if (!o.variables.IsValid()) {
    if (o.module.CreateVariables() == DD_OK) o.variables = o.module.GetVariables();
    if (!o.variables.IsValid()) return Fail(kMsgDefaultGroupMissing, "Variables");
  }
  return 0;
}

}  // namespace

int BuildModuleSkeleton(const char* name) {
  if (MakeBuild(name) != 0 || MakeSubsystem(name) != 0 || ReferenceModelView(name) != 0) return 1;
  return MakeGroups();
}
