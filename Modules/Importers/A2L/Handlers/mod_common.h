// QVCASAP2ModCommon: the keyword handler of MOD_COMMON: the module's byte order, alignments and
// default deposit.
//
// Derived from QVCASAP2Generic; one static instance lives as long as the
// plug-in (see src/handler_instances.h). Its registry holds the entries of
// the MODULE being read only: ClearModuleData empties it.
#pragma once

#include "src/asap2_generic.h"

class QVCASAP2ModCommon : public QVCASAP2Generic {
 public:
  QVCASAP2ModCommon() = default;
  ~QVCASAP2ModCommon() override = default;
};
