/*
 * Holds one static instance of each keyword handler and exposes each through an accessor and all
 * through one array. ClearAllModuleData and the message stack setup reach every handler through
 * the base class by way of that array.
 */
#include "src/handler_instances.h"

namespace {

QVCASAP2ParserHelper g_parser_helper;
QVCASAP2Measurements g_measurements;
QVCASAP2Characteristics g_characteristics;
QVCASAP2AxisPts g_axis_pts;
QVCASAP2Typedefs g_typedefs;
QVCASAP2Scalings g_scalings;
QVCASAP2Hierarchy g_hierarchy;
QVCASAP2ModPar g_mod_par;
QVCASAP2ModCommon g_mod_common;

// The order here is the order in which handlers receive the message stack and are cleared;
// kHandlerCount sizes the array and must match it.
QVCASAP2Generic* const g_all[kHandlerCount] = {
    &g_parser_helper, &g_measurements, &g_characteristics, &g_axis_pts,   &g_typedefs,
    &g_scalings,      &g_hierarchy,    &g_mod_par,         &g_mod_common,
};

}  // namespace

QVCASAP2ParserHelper& ParserHelper() { return g_parser_helper; }
QVCASAP2Measurements& Measurements() { return g_measurements; }
QVCASAP2Characteristics& Characteristics() { return g_characteristics; }
QVCASAP2AxisPts& AxisPts() { return g_axis_pts; }
QVCASAP2Typedefs& Typedefs() { return g_typedefs; }
QVCASAP2Scalings& Scalings() { return g_scalings; }
QVCASAP2Hierarchy& Hierarchy() { return g_hierarchy; }
QVCASAP2ModPar& ModPar() { return g_mod_par; }
QVCASAP2ModCommon& ModCommon() { return g_mod_common; }

QVCASAP2Generic* const* AllHandlers() { return g_all; }

void ClearAllModuleData() {
  for (QVCASAP2Generic* handler : g_all) handler->ClearModuleData();
}
