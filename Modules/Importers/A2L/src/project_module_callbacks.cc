// The project and module handler. The parts needed by the import run are
// here: the application, the subsystem with its module, the roll-back list
// entries and the handlers' module data (cleared at every MODULE begin and
// end, deletions run at MODULE end). The project and module handler fills in
// the rest: application and subsystem properties, the imported-file record,
// header properties, the module skeleton's build, groups, variable classes
// and base typedefs, the handlers' group connections and the module-end
// writers and block pass.
#include "src/project_module_callbacks.h"

#include <cstring>

#include "src/find_child.h"
#include "src/handler_instances.h"
#include "src/number_suffix.h"
#include "src/project_record.h"
#include "src/run_state.h"

using namespace qvddapi;

namespace {

enum : std::uint16_t {
  kApplicationNotCreated = 8404,
  kModuleNameTaken = 8405,
  kObjectNotCreated = 8550,
  kBlockBegin = 8592,
  kBlockEnd = 8593,
};

constexpr std::size_t kNameSize = 256;

QVCDDApplication g_application;

// The first name among `base`, `base(#1)`, `base(#2)`, ... that no child of
// `parent` has, in `out` (kNameSize bytes).
void FirstFreeName(const QVCDDObject& parent, const char* base, char* out, bool numbered_only) {
  QVCDDObject found;
  SetText(out, kNameSize, base);
  if (!numbered_only && FindChildByName(parent, out, found) == kDDNoHandle) return;
  for (std::uint32_t n = 1;; ++n) {
    SetText(out, kNameSize, base);
    (void)AppendNumberSuffix(out, kNameSize, n, kSuffixStyleParenthesised);
    if (FindChildByName(parent, out, found) == kDDNoHandle) return;
  }
}

int BeginProject() {
  A2LRunState& state = RunState();
  QVCASAP2Project& project = ProjectRecord();
  SetText(project.project_name, project.file_name);
  PluginMessageStack().Append(DDMsgInfo, kBlockBegin, "ASAP2 PROJECT", project.project_name);
  QVCDDDataDict root(kDDRootHandle);
  char name[kNameSize];
  FirstFreeName(root, project.project_name, name, false);
  DDStatus status = DD_OK;
  g_application = root.AddApplication(name, &status, 0);
  if (status != DD_OK || !g_application.IsValid()) {
    PluginMessageStack().Append(DDMsgError, kApplicationNotCreated, project.project_name);
    state.failure = true;
    return 1;
  }
  state.roll_back_list.push_back(g_application.GetHandle());
  return 0;
}

// The subsystem name for a MODULE: the name itself when free, else by mode
// the first free numbered name (1), the unchanged name (0) or a refusal (-1,
// message 8405). Returns false on refusal.
bool SubsystemName(const QVCDDObject& subsystems, const char* module_name, char* out) {
  QVCDDObject found;
  SetText(out, kNameSize, module_name);
  if (FindChildByName(subsystems, module_name, found) == kDDNoHandle) return true;
  FirstFreeName(subsystems, module_name, out, true);
  const std::int32_t mode = RunState().mode;
  if (mode == -1) {
    PluginMessageStack().Append(DDMsgError, kModuleNameTaken, out);
    RunState().failure = true;
    return false;
  }
  if (mode == 0) SetText(out, kNameSize, module_name);
  return true;
}

int BeginModule(const Asap2Module& record) {
  A2LRunState& state = RunState();
  ClearAllModuleData();
  SetText(ProjectRecord().module_name, record.name);
  PluginMessageStack().Append(DDMsgInfo, kBlockBegin, "ASAP2 MODULE", record.name);
  QVCDDDataDict root(kDDRootHandle);
  char name[kNameSize];
  if (!SubsystemName(root.GetChildByPath("Subsystems", 1), record.name, name)) return 1;
  DDStatus status = DD_OK;
  QVCDDSubsystem subsystem = root.AddSubsystemObject(name, &status, 0);
  if (status != DD_OK || !subsystem.IsValid()) {
    PluginMessageStack().Append(DDMsgError, kObjectNotCreated,
                                "Subsystem object corresponding to MODULE ", name);
    state.failure = true;
    return 1;
  }
  state.roll_back_list.push_back(subsystem.GetHandle());
  (void)subsystem.AddModule("Module", &status, 0);
  if (status != DD_OK) {
    PluginMessageStack().Append(DDMsgError, kObjectNotCreated,
                                "Module object corresponding to MODULE ", name);
    state.failure = true;
    return 1;
  }
  return 0;
}

void EndModule() {
  Characteristics().DeleteMarked();
  AxisPts().DeleteMarked();
  Measurements().DeleteMarked();
  Scalings().DeleteMarked();
  ClearAllModuleData();
  PluginMessageStack().Append(DDMsgInfo, kBlockEnd, "ASAP2 MODULE", ProjectRecord().module_name);
}

}  // namespace

int OnProject(const Asap2Project* record) {
  if (record != nullptr) return BeginProject();
  PluginMessageStack().Append(DDMsgInfo, kBlockEnd, "ASAP2 PROJECT", ProjectRecord().project_name);
  return 0;
}

int OnHeader(const Asap2Header* record) {
  if (record != nullptr) RunState().last_block_line = RunState().current_line;
  return 0;
}

int OnModule(const Asap2Module* record) {
  if (record != nullptr) return BeginModule(*record);
  EndModule();
  return 0;
}
