#include "Handlers/module_begin.h"

#include "Handlers/module_objects.h"
#include "Handlers/module_steps.h"
#include "Handlers/project_messages.h"
#include "src/asap2_generic.h"
#include "src/find_child.h"
#include "src/handler_instances.h"
#include "src/number_suffix.h"
#include "src/project_record.h"
#include "src/run_state.h"

using namespace qvddapi;

namespace {

constexpr std::size_t kNameSize = 256;

// The first of `base(#1)`, `base(#2)`, ... that no child of `parent` has.
void FreeNumberedName(const QVCDDObject& parent, const char* base, char* out) {
  QVCDDObject found;
  std::uint32_t n = 1;
  do {
    SetText(out, kNameSize, base);
    (void)AppendNumberSuffix(out, kNameSize, n++, kSuffixStyleParenthesised);
  } while (FindChildByName(parent, out, found) != kDDNoHandle);
}

// The subsystem name for MODULE `module_name` in `out`: the name itself when
// no subsystem has it; else by mode the unchanged name (0), a refusal (-1,
// message 8405 with the free numbered name) or the free numbered name (1,
// and every other value). Returns false on refusal.
bool ChooseSubsystemName(const char* module_name, char* out) {
  const QVCDDObject subsystems = QVCDDDataDict(kDDRootHandle).GetChildByPath("Subsystems", 1);
  QVCDDObject found;
  SetText(out, kNameSize, module_name);
  if (FindChildByName(subsystems, module_name, found) == kDDNoHandle) return true;
  FreeNumberedName(subsystems, module_name, out);
  switch (RunState().mode) {
    case -1:
      PluginMessageStack().Append(DDMsgError, kMsgModuleNameTaken, out);
      RunState().failure = true;
      return false;
    case 0:
      SetText(out, kNameSize, module_name);
      return true;
    default:
      return true;
  }
}

// Connects the axis point tables, characteristics and measurements handlers
// to the module's groups. Returns the first non-zero result.
int ConnectVariableHandlers() {
  A2LModuleObjects& o = ModuleObjects();
  QVCASAP2Generic* const handlers[] = {&AxisPts(), &Characteristics(), &Measurements()};
  for (QVCASAP2Generic* handler : handlers) {
    const DDStatus result =
        handler->ConnectGroups(o.variables.GetHandle(), o.module_symbols.GetHandle(),
                               o.model_view.GetHandle(), o.variable_classes);
    if (result != 0) return result;
  }
  return 0;
}

}  // namespace

int ModuleBegin(const Asap2Module& record) {
  ResetModuleCommonSettings();
  PluginMessageStack().Append(DDMsgInfo, kMsgBlockBegin, "ASAP2 MODULE", record.name);
  A2LModuleObjects& o = ModuleObjects();
  o.ForgetModule();
  SetText(ProjectRecord().module_name, record.name);
  char name[kNameSize];
  if (!ChooseSubsystemName(record.name, name)) return 1;
  if (BuildModuleSkeleton(name) != 0) return 1;
  if (ConnectVariableHandlers() != 0) {
    // Not reported by the handlers themselves: say which MODULE failed.
    PluginMessageStack().Append(DDMsgError, kMsgObjectNotCreated,
                                "Variable groups corresponding to MODULE ", name);
    RunState().failure = true;
    return 1;
  }
  (void)CreateDefaultScaling();
  (void)o.application.WriteString2DDK("ModuleName", record.name);
  (void)o.module.SetModuleInfoDescription(record.long_identifier);
  (void)o.application.WriteString2DDK("ModuleDescription", record.long_identifier);
  return 0;
}
