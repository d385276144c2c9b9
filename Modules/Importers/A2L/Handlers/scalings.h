// QVCASAP2Scalings: the keyword handler of COMPU_METHOD, COMPU_TAB, COMPU_VTAB and
// COMPU_VTAB_RANGE: one scaling per COMPU_METHOD, conversion tables attached at module end.
//
// Derived from QVCASAP2Generic; one static instance lives as long as the
// plug-in (see src/handler_instances.h). Its registry holds the entries of
// the MODULE being read only: ClearModuleData empties it.
#pragma once

#include "src/asap2_generic.h"

class QVCASAP2Scalings : public QVCASAP2Generic {
 public:
  QVCASAP2Scalings() = default;
  ~QVCASAP2Scalings() override = default;
};
