// The data dictionary objects of one A2L import that the PROJECT, HEADER and
// MODULE callbacks make and the keyword handlers write into: the application
// of the import and, for the MODULE being read, its build with the "Module"
// symbol group, its subsystem with the model view, module, "Typedefs" and
// "Variables" groups and base types, and the four variable class handles.
//
// One static instance (ModuleObjects()). The wrappers hold handles only; the
// objects belong to the data dictionary. Per-module members are invalid
// until the MODULE's skeleton made them.
#pragma once

#include "qvddapi/qvddapi.h"

// Indexes of the four variable classes in A2LModuleObjects::variable_classes
// and in QVCASAP2Generic::VariableClasses().
enum : int { kClassCal = 0, kClassCalMess = 1, kClassDisp = 2, kClassDispWrite = 3 };
inline constexpr int kVariableClassCount = 4;

struct A2LModuleObjects {
  qvddapi::QVCDDApplication application;
  qvddapi::QVCDDBuild build;
  qvddapi::QVCDDSymbolGroup module_symbols;  // the build's "Module" symbol group
  qvddapi::QVCDDSubsystem subsystem;
  qvddapi::QVCDDBlockGroup model_view;  // the subsystem's model-view block group
  qvddapi::QVCDDModule module;
  qvddapi::QVCDDTypedefGroup typedefs;
  qvddapi::QVCDDVariableGroup variables;
  qvddapi::QVCDDBaseTypes base_types;  // the subsystem's base types
  // CAL, CALMESS, DISP, DISPWRITE (kDDNoHandle until made, and for a class
  // that could not be made or was deleted).
  qvddapi::DDHandle variable_classes[kVariableClassCount] = {
      qvddapi::kDDNoHandle, qvddapi::kDDNoHandle, qvddapi::kDDNoHandle, qvddapi::kDDNoHandle};

  // Makes every per-module member invalid.
  void ForgetModule();
  // Makes every member invalid, the application too.
  void ForgetAll();
};

A2LModuleObjects& ModuleObjects();
