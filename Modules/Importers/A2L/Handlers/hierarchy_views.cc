// The views of a hierarchy build: one block group per FUNCTION and GROUP with
// its group info, reference-kind groups, block references and placeholder.
#include "Handlers/hierarchy_build.h"

#include <cstring>
#include <string>

#include "Handlers/hierarchy_messages.h"

using namespace qvddapi;

HierarchyBuild::HierarchyBuild(QVCDDMsgStack& stack, QVCDDBlockGroup model_view,
                               QVCDDVariableGroup variables)
    : stack_(stack), model_view_(model_view), variables_(variables) {}

bool ReadViewName(const QVCDDObject& object, std::string* name) {
  char* text = nullptr;
  const bool ok = object.GetName(&text) == DD_OK && text != nullptr;
  *name = ok ? text : "";
  DDAPIHeapFree(text);
  return ok;
}

void HierarchyBuild::Report(DDMsgType type, std::uint16_t number, const char* text1,
                            const char* text2) {
  (void)stack_.Append(type, number, text1, text2);
  problems_ = true;
}

int HierarchyBuild::Begin(const QVCDDSubsystem& subsystem) {
  DDStatus status = DD_OK;
  working_ = QVCDDBlockGroup("Hierarchy", subsystem.GetHandle(), &status, 1);
  if (status != DD_OK || !working_.IsValid()) return 1;
  temp_ = QVCDDBlockGroup("TEMP", subsystem.GetHandle(), &status, 0);
  if (status != DD_OK || !temp_.IsValid()) {
    (void)working_.Delete();
    return 1;
  }
  return 0;
}

void HierarchyBuild::DeleteWorkingGroups() {
  (void)temp_.Delete();
  (void)working_.Delete();
}

void HierarchyBuild::AddView(const HierarchyViewRequest& request) {
  const char* name = request.name->c_str();
  // A second entry of a name already made (two GROUPs, or a GROUP and a
  // FUNCTION) would otherwise be merged into the first one's view.
  if (view_names_.count(*request.name) != 0) {
    Report(DDMsgWarning, kMsgViewNameTaken, request.keyword, name);
    return;
  }
  DDStatus status = DD_OK;
  QVCDDBlockGroup view(name, working_.GetHandle(), &status, request.constructor_flag);
  if (status != DD_OK || !view.IsValid()) {
    if (status == DD_ERR_NAME_TAKEN)
      Report(DDMsgWarning, kMsgViewNameTaken, request.keyword, name);
    else
      Report(DDMsgInfo, kMsgViewObjectFailed, "View object", name);
    return;
  }
  views_.push_back(view.GetHandle());
  view_names_.emplace(*request.name, view.GetHandle());
  // The group info only describes the view; a view without it still works.
  (void)view.CreateGroupInfo();
  (void)view.SetGroupInfoGroupName(name);
  const std::string description =
      std::string("[") + request.keyword + "] " + *request.long_identifier;
  (void)view.SetGroupInfoDescription(description.c_str());
  AddReferences(view, request);
  AddPlaceholder(request);
}

// One kind group per present list, in the request's kind order. A kind group
// that received no reference is deleted again.
void HierarchyBuild::AddReferences(QVCDDBlockGroup& view, const HierarchyViewRequest& request) {
  for (const HierarchyViewRequest::Kind& kind : request.kinds) {
    if (!kind.list->present) continue;
    DDStatus status = DD_OK;
    QVCDDBlockGroup kind_group = view.AddBlockGroup(kind.name, &status, 0);
    if (status != DD_OK || !kind_group.IsValid()) {
      Report(request.kind_message_type, kMsgViewObjectFailed, "View object", request.name->c_str());
      continue;
    }
    if (AddKindReferences(kind_group, request, *kind.list) == 0) (void)kind_group.Delete();
  }
}

// Adds a block reference per name whose variable and value block exist;
// returns the number added.
int HierarchyBuild::AddKindReferences(QVCDDBlockGroup& kind_group,
                                      const HierarchyViewRequest& request,
                                      const QVCASAP2NameList& list) {
  int added = 0;
  for (const std::string& referenced : list.names) {
    const char* name = referenced.c_str();
    const QVCDDBlock block(variables_.GetChildByPath(name, 1).IsValid()
                               ? model_view_.GetChildByPath(name, 1).GetHandle()
                               : kDDNoHandle);
    if (!block.IsValid()) {
      Report(DDMsgInfo, kMsgReferenceMissing, request.name->c_str(), name);
      continue;
    }
    DDStatus status = DD_OK;
    const QVCDDBlockRef reference = kind_group.AddBlockRef(name, block.GetHandle(), &status, 0);
    if (status != DD_OK || !reference.IsValid()) {
      Report(DDMsgInfo, kMsgViewObjectFailed, "Block Reference object ", name);
      continue;
    }
    ++added;
  }
  return added;
}

// The placeholder of an entry that contains others: a block group in "TEMP"
// named like the entry, with one child per contained name.
void HierarchyBuild::AddPlaceholder(const HierarchyViewRequest& request) {
  bool any = false;
  for (const QVCASAP2NameList* list : request.contained) any = any || list->present;
  if (!any) return;
  const char* name = request.name->c_str();
  DDStatus status = DD_OK;
  QVCDDBlockGroup placeholder(name, temp_.GetHandle(), &status, 1);
  if (status != DD_OK || !placeholder.IsValid()) {
    Report(DDMsgInfo, kMsgViewObjectFailed, "Block Reference object ", name);
    return;
  }
  // A FUNCTION's failures name the function, a GROUP's the contained entry.
  const bool name_child = std::strcmp(request.keyword, "GROUP") == 0;
  for (const QVCASAP2NameList* list : request.contained)
    for (const std::string& contained : list->names) {
      (void)placeholder.AddBlockGroup(contained.c_str(), &status, 1);
      if (status != DD_OK)
        Report(DDMsgInfo, kMsgViewObjectFailed, "Block Reference object ",
               name_child ? contained.c_str() : name);
    }
}
