// QVCASAP2Hierarchy: the keyword handler of FUNCTION and GROUP: views with block references, built
// at module end.
//
// Derived from QVCASAP2Generic; one static instance lives as long as the
// plug-in (see src/handler_instances.h). Its registry holds the entries of
// the MODULE being read only: ClearModuleData empties it.
#pragma once

#include <string>
#include <vector>

#include "Handlers/hierarchy_entries.h"
#include "src/asap2_generic.h"

class QVCASAP2Hierarchy : public QVCASAP2Generic {
 public:
  QVCASAP2Hierarchy() = default;
  ~QVCASAP2Hierarchy() override = default;

  // The FUNCTION and GROUP callbacks: a non-null record is copied into a new
  // entry, appended in callback order. Memory running out drops the entry.
  // Both always return 0 (the parse goes on).
  int OnFunction(const Asap2Function* record);
  int OnGroup(const Asap2Group* record);

  // Stores the name of the MODULE whose views are built (cut to 255 bytes;
  // null stores "").
  void SetModuleName(const char* name);
  const std::string& ModuleName() const { return module_name_; }

  // Builds the views of the stored entries in the model view of `subsystem`,
  // with block references to the value blocks of the variables in
  // `variables`. Returns 0 when everything was built, 2 when problems were
  // reported (messages 8430, 8540, 8541, 8550, 8557) and the rest was built,
  // and 1 when no view could be built at all (the model view or the working
  // groups missing, or no view made); the caller reports 2 as 8423 and 1 as
  // 8556. Leaves no working group behind.
  int BuildViews(qvddapi::QVCDDSubsystem& subsystem, qvddapi::QVCDDVariableGroup& variables);

  // Empties the entries and the module name.
  void ClearModuleData() override;

  const std::vector<QVCASAP2FunctionEntry>& Functions() const { return functions_; }
  const std::vector<QVCASAP2GroupEntry>& Groups() const { return groups_; }

 private:
  std::vector<QVCASAP2FunctionEntry> functions_;
  std::vector<QVCASAP2GroupEntry> groups_;
  std::string module_name_;
};
