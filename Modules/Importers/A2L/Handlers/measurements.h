// QVCASAP2Measurements: the keyword handler of MEASUREMENT: one variable with its value block per
// MEASUREMENT, scalings attached at module end.
//
// Derived from QVCASAP2Generic; one static instance lives as long as the
// plug-in (see src/handler_instances.h). Its registry holds the entries of
// the MODULE being read only: ClearModuleData empties it.
#pragma once

#include "src/asap2_generic.h"

class QVCASAP2Measurements : public QVCASAP2Generic {
 public:
  QVCASAP2Measurements() = default;
  ~QVCASAP2Measurements() override = default;
};
