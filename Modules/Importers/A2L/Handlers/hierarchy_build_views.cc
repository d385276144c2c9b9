// QVCASAP2Hierarchy::BuildViews: the module-end build of the function and
// group views, in the order FUNCTIONs, GROUPs, nesting, placement.
#include "Handlers/hierarchy.h"

#include "Handlers/hierarchy_build.h"
#include "Handlers/hierarchy_messages.h"
#include "src/paint_pump.h"

using namespace qvddapi;

namespace {

// The kind groups of a FUNCTION, in the order the view gets them.
HierarchyViewRequest FunctionRequest(const QVCASAP2FunctionEntry& e) {
  return HierarchyViewRequest{"FUNCTION",
                              &e.name,
                              &e.long_identifier,
                              0,
                              DDMsgInfo,
                              {{"DEF_CHARACTERISTIC", &e.def_characteristic},
                               {"REF_CHARACTERISTIC", &e.ref_characteristic},
                               {"OUT_MEASUREMENT", &e.out_measurement},
                               {"LOC_MEASUREMENT", &e.loc_measurement},
                               {"IN_MEASUREMENT", &e.in_measurement}},
                              {&e.sub_function}};
}

// A GROUP's placeholder lists the FUNCTION_LIST names before the SUB_GROUP
// names.
HierarchyViewRequest GroupRequest(const QVCASAP2GroupEntry& e) {
  return HierarchyViewRequest{
      "GROUP",
      &e.name,
      &e.long_identifier,
      1,
      DDMsgDetail,
      {{"REF_CHARACTERISTIC", &e.ref_characteristic}, {"REF_MEASUREMENT", &e.ref_measurement}},
      {&e.function_list, &e.sub_group}};
}

}  // namespace

int QVCASAP2Hierarchy::BuildViews(QVCDDSubsystem& subsystem, QVCDDVariableGroup& variables) {
  if (functions_.empty() && groups_.empty()) {
    (void)message_stack_.Append(DDMsgInfo, kMsgNoHierarchy);
    return 0;
  }
  (void)message_stack_.Append(DDMsgInfo, kMsgHierarchyBegins, module_name_.c_str());
  const QVCDDBlockGroup model_view = subsystem.GetModelView();
  if (!model_view.IsValid()) return 1;
  HierarchyBuild build(message_stack_, model_view, variables);
  if (build.Begin(subsystem) != 0) return 1;
  for (const QVCASAP2FunctionEntry& entry : functions_) {
    PumpPaintMessages();
    build.AddView(FunctionRequest(entry));
  }
  for (const QVCASAP2GroupEntry& entry : groups_) {
    PumpPaintMessages();
    build.AddView(GroupRequest(entry));
  }
  if (build.Nest() != 0) return 1;
  build.Place();
  return build.Problems() ? 2 : 0;
}
