/*
 * Clears the shared handles by setting them to kDDNoHandle: ForgetModule drops the per-module
 * wrappers and class handles, and ForgetAll the application too. ModuleObjects hands out one
 * function-local static instance.
 */
#include "Handlers/module_objects.h"

using namespace qvddapi;

void A2LModuleObjects::ForgetModule() {
  build.SetHandle(kDDNoHandle);
  module_symbols.SetHandle(kDDNoHandle);
  subsystem.SetHandle(kDDNoHandle);
  model_view.SetHandle(kDDNoHandle);
  module.SetHandle(kDDNoHandle);
  typedefs.SetHandle(kDDNoHandle);
  variables.SetHandle(kDDNoHandle);
  base_types.SetHandle(kDDNoHandle);
  for (DDHandle& handle : variable_classes) handle = kDDNoHandle;
}

void A2LModuleObjects::ForgetAll() {
  ForgetModule();
  application.SetHandle(kDDNoHandle);
}

A2LModuleObjects& ModuleObjects() {
  static A2LModuleObjects objects;
  return objects;
}
