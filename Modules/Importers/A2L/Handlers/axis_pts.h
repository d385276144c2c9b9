// QVCASAP2AxisPts: the keyword handler of AXIS_PTS: one structure variable per AXIS_PTS, completed
// at module end.
//
// Derived from QVCASAP2Generic; one static instance lives as long as the
// plug-in (see src/handler_instances.h). Its registry holds the entries of
// the MODULE being read only: ClearModuleData empties it.
#pragma once

#include "src/asap2_generic.h"

class QVCASAP2AxisPts : public QVCASAP2Generic {
 public:
  QVCASAP2AxisPts() = default;
  ~QVCASAP2AxisPts() override = default;
};
