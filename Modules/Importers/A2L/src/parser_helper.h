// QVCASAP2ParserHelper: the run-wide operations of the A2L import that are not
// tied to one keyword: looking up children by name and reading the plug-in's
// version. The typedef, characteristic, IF_DATA and module-end writers add
// their shared operations here. One static instance lives as long as the
// plug-in (see handler_instances.h).
#pragma once

#include <cstddef>

#include "src/asap2_generic.h"

class QVCASAP2ParserHelper : public QVCASAP2Generic {
 public:
  QVCASAP2ParserHelper() = default;
  ~QVCASAP2ParserHelper() override;

  // Same as the base: the helper appends to the plug-in's message stack.
  void SetMessageStack(const qvddapi::QVCDDMsgStack& stack) override;

  // FindChildByName (find_child.h) with the helper's child walker as the
  // bound object; returns the found handle or kDDNoHandle.
  qvddapi::DDHandle FindChildByName(const qvddapi::QVCDDObject& parent, const char* name,
                                    qvddapi::QVCDDObject& out);

  // GetFileVersion (file_version.h): `out` holds kFileVersionSize bytes.
  int GetFileVersion(const char* file, char* out);

  // Makes the variable classes CAL, CALMESS, DISP and DISPWRITE in `group`
  // with their settings and stores their handles in classes[kClassCal ...
  // kClassDispWrite] (Handlers/module_objects.h). A class that cannot be made
  // (message 8550) or is deleted after a failed Const or Info (8552, 8554)
  // gets kDDNoHandle; other failed settings keep the class (8553, 8552).
  void CreateVariableClasses(qvddapi::QVCDDVariableClassGroup& group, qvddapi::DDHandle* classes);
  // Writes description, Const, Info, scope 2, volatile 1 and optimization 1
  // on `variable_class` named `name`, appending 8553 for each setting that
  // fails. Returns 0, 2 when a setting failed, or 1 at once when Const or
  // Info failed (the class is unusable).
  int SetVariableClassProperties(qvddapi::QVCDDVariableClass& variable_class, const char* name,
                                 const char* description, std::int32_t constness,
                                 std::int32_t info);

  void ClearModuleData() override;

 protected:
  qvddapi::QVCDDObject child_walker_;
  qvddapi::QVCDDVariable scratch_variable_;
  qvddapi::QVCDDIFData scratch_if_data_;
  qvddapi::QVCDDTypedef scratch_typedef_;
  qvddapi::QVCDDObject scratch_object2_;
};
