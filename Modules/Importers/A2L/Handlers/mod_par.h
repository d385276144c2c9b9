// QVCASAP2ModPar: the keyword handler of MOD_PAR: memory segments, calibration methods and target
// information.
//
// Derived from QVCASAP2Generic; one static instance lives as long as the
// plug-in (see src/handler_instances.h). Its registry holds the entries of
// the MODULE being read only: ClearModuleData empties it.
#pragma once

#include "src/asap2_generic.h"

class QVCASAP2ModPar : public QVCASAP2Generic {
 public:
  QVCASAP2ModPar() = default;
  ~QVCASAP2ModPar() override = default;
};
