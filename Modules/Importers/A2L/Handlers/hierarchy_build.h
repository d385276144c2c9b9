// HierarchyBuild: one build of the function and group views of a MODULE (the
// working state of QVCASAP2Hierarchy::BuildViews). Private to the hierarchy
// handler.
//
// The views are made in the working block group "Hierarchy" below the
// subsystem; the placeholders that
// say which view contains which live in a block group "TEMP" beside it (not
// inside it, so that a FUNCTION or GROUP named "TEMP" gets its view like any
// other). Nesting moves a view contained once into its container and copies
// one contained several times into each; placement moves the remaining views
// into the model view; both working groups are deleted at the end, each with
// one deletion. Moving a view out of "Hierarchy" costs the same whatever the
// number of views there (the dictionary leaves a hole in the list it leaves).
//
// The build keeps the views' names itself (a hash map, in the order the file
// gives them): names taken twice, the views that nesting looks up and the
// names a renamed view may not take are answered from it, not by lookups in
// the dictionary.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Handlers/hierarchy_entries.h"
#include "qvddapi/qvddapi.h"

// What the build needs of one FUNCTION or GROUP, in the order the view gets
// it.
struct HierarchyViewRequest {
  struct Kind {
    const char* name;  // the reference-kind group's name
    const QVCASAP2NameList* list;
  };
  const char* keyword;  // "FUNCTION" or "GROUP"
  const std::string* name;
  const std::string* long_identifier;
  int constructor_flag;                  // 0 for FUNCTION, 1 for GROUP
  qvddapi::DDMsgType kind_message_type;  // type of 8550 for a kind group
  std::vector<Kind> kinds;
  // The lists whose names become the placeholder's children, in that order.
  std::vector<const QVCASAP2NameList*> contained;
};

class HierarchyBuild {
 public:
  HierarchyBuild(qvddapi::QVCDDMsgStack& stack, qvddapi::QVCDDBlockGroup model_view,
                 qvddapi::QVCDDVariableGroup variables);

  // Makes "Hierarchy" and "TEMP" below `subsystem`. Returns 0, or 1 (leaving
  // nothing behind) when one cannot be made.
  int Begin(const qvddapi::QVCDDSubsystem& subsystem);
  // Makes the view of one entry with its references and its placeholder.
  void AddView(const HierarchyViewRequest& request);
  // Puts every view whose contents are complete into the views that contain
  // it (moved when one view contains it, else copied into each), then
  // deletes "TEMP". Returns 1 (after deleting both working groups) when no
  // view was made, else 0.
  int Nest();
  // Moves every view that did not go into a container into the model view,
  // in order, and deletes "Hierarchy" with what is left in it.
  void Place();

  // True when a problem was reported (the build's result is then 2).
  bool Problems() const { return problems_; }

 private:
  struct Placeholder {
    qvddapi::DDHandle handle;
    std::string name;
    std::vector<qvddapi::DDHandle> children;
    std::vector<std::string> child_names;
  };

  void AddReferences(qvddapi::QVCDDBlockGroup& view, const HierarchyViewRequest& request);
  int AddKindReferences(qvddapi::QVCDDBlockGroup& kind_group, const HierarchyViewRequest& request,
                        const QVCASAP2NameList& list);
  void AddPlaceholder(const HierarchyViewRequest& request);
  std::vector<Placeholder> ReadPlaceholders();
  bool NestPass(const std::vector<Placeholder>& placeholders);
  void CountContainers(const std::vector<Placeholder>& placeholders);
  // 1 when the child was handled (moved or copied, or reported missing), 0
  // when its own contents are not complete yet.
  int NestChild(const Placeholder& placeholder, std::size_t child);
  // The view named `name`; kDDNoHandle when none was made.
  qvddapi::DDHandle ViewNamed(const std::string& name) const;
  void MarkDone(qvddapi::DDHandle handle);
  void DeleteWorkingGroups();
  void PlaceView(qvddapi::QVCDDObject& view);
  bool PlaceRenamed(qvddapi::QVCDDObject& view, const std::string& old_name);
  // True when a view other than `view` has the name `name`.
  bool NameTakenByView(const std::string& name, qvddapi::DDHandle view) const;
  qvddapi::DDStatus RenameView(qvddapi::QVCDDObject& view, const std::string& old_name,
                               const std::string& new_name);
  void Report(qvddapi::DDMsgType type, std::uint16_t number, const char* text1, const char* text2);

  qvddapi::QVCDDMsgStack& stack_;
  qvddapi::QVCDDBlockGroup model_view_;
  qvddapi::QVCDDVariableGroup variables_;
  qvddapi::QVCDDBlockGroup working_;  // "Hierarchy": the views
  qvddapi::QVCDDBlockGroup temp_;     // "TEMP": the placeholders
  bool problems_ = false;
  bool changed_ = false;  // the pass flag of the nesting
  // The views in the order they were made, and by their current names.
  std::vector<qvddapi::DDHandle> views_;
  std::unordered_map<std::string, qvddapi::DDHandle> view_names_;
  // Placeholders by name, and how many placeholders name each entry.
  std::unordered_map<std::string, qvddapi::DDHandle> placeholder_names_;
  std::unordered_map<std::string, std::uint32_t> containers_;
  std::unordered_set<qvddapi::DDHandle> done_;
  // Views moved or copied into a container: they stay out of the model view.
  std::unordered_set<qvddapi::DDHandle> copied_;
};

// The name of `object`; false (and "") when it cannot be read.
bool ReadViewName(const qvddapi::QVCDDObject& object, std::string* name);
