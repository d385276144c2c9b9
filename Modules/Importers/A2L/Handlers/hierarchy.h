// QVCASAP2Hierarchy: the keyword handler of FUNCTION and GROUP: views with block references, built
// at module end.
//
// Derived from QVCASAP2Generic; one static instance lives as long as the
// plug-in (see src/handler_instances.h). Its registry holds the entries of
// the MODULE being read only: ClearModuleData empties it.
#pragma once

#include "src/asap2_generic.h"

class QVCASAP2Hierarchy : public QVCASAP2Generic {
 public:
  QVCASAP2Hierarchy() = default;
  ~QVCASAP2Hierarchy() override = default;
};
