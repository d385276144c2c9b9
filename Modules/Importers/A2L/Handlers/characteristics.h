// QVCASAP2Characteristics: the keyword handler of CHARACTERISTIC: one variable per CHARACTERISTIC,
// typedefs, axes and components resolved at module end.
//
// Derived from QVCASAP2Generic; one static instance lives as long as the
// plug-in (see src/handler_instances.h). Its registry holds the entries of
// the MODULE being read only: ClearModuleData empties it.
#pragma once

#include "src/asap2_generic.h"

class QVCASAP2Characteristics : public QVCASAP2Generic {
 public:
  QVCASAP2Characteristics() = default;
  ~QVCASAP2Characteristics() override = default;
};
