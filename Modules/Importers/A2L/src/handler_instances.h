// The keyword handler instances of the A2L import: one static object per
// handler class, constructed when the library is loaded and destroyed when it
// is unloaded, never re-created between imports.
#pragma once

#include "Handlers/axis_pts.h"
#include "Handlers/characteristics.h"
#include "Handlers/hierarchy.h"
#include "Handlers/measurements.h"
#include "Handlers/mod_common.h"
#include "Handlers/mod_par.h"
#include "Handlers/scalings.h"
#include "Handlers/typedefs.h"
#include "src/parser_helper.h"

QVCASAP2ParserHelper& ParserHelper();
QVCASAP2Measurements& Measurements();
QVCASAP2Characteristics& Characteristics();
QVCASAP2AxisPts& AxisPts();
QVCASAP2Typedefs& Typedefs();
QVCASAP2Scalings& Scalings();
QVCASAP2Hierarchy& Hierarchy();
QVCASAP2ModPar& ModPar();
QVCASAP2ModCommon& ModCommon();

// The nine instances in the order in which each Import hands them the
// message stack: parser helper, measurements, characteristics, axis point
// tables, typedefs, scalings, hierarchy, module parameters, module common
// settings.
inline constexpr int kHandlerCount = 9;
QVCASAP2Generic* const* AllHandlers();

// ClearModuleData on all nine instances (see QVCASAP2Generic).
void ClearAllModuleData();
