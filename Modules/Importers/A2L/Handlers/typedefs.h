// QVCASAP2Typedefs: the keyword handler of RECORD_LAYOUT: one typedef per RECORD_LAYOUT and the
// module's base typedefs.
//
// Derived from QVCASAP2Generic; one static instance lives as long as the
// plug-in (see src/handler_instances.h). Its registry holds the entries of
// the MODULE being read only: ClearModuleData empties it.
#pragma once

#include "src/asap2_generic.h"

class QVCASAP2Typedefs : public QVCASAP2Generic {
 public:
  QVCASAP2Typedefs() = default;
  ~QVCASAP2Typedefs() override = default;
};
