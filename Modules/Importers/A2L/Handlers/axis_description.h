// QVCASAP2AxisDescription: one AXIS_DESCR of a CURVE or MAP as the
// characteristics registry keeps it for the module-end writers, and the
// fixed-axis kind that the AXIS_DESCR record gives.
#pragma once

#include <cstdint>
#include <string>

#include "asap2/asap2_records.h"

// Fixed-axis kinds: which parameter keyword gives the points of a FIX_AXIS.
enum : std::int32_t {
  kFixAxisNone = 0,
  kFixAxisPar = 10,      // FIX_AXIS_PAR
  kFixAxisParDist = 20,  // FIX_AXIS_PAR_DIST (also a FIX_AXIS without any of the three)
  kFixAxisParList = 30,  // FIX_AXIS_PAR_LIST
};

// AXIS_DESCR attribute codes of the parser.
enum : std::int32_t {
  kAxisStd = 0,
  kAxisFix = 1,
  kAxisCom = 2,
  kAxisRes = 3,
  kAxisCurve = 4,
};

class QVCASAP2AxisDescription {
 public:
  virtual ~QVCASAP2AxisDescription() = default;

  // The AXIS_PTS_REF name; null when the AXIS_DESCR has none.
  const char* AxisPtsRef() const { return has_axis_pts_ref ? axis_pts_ref.c_str() : nullptr; }

  std::string conversion_name;
  std::string axis_pts_ref;
  bool has_axis_pts_ref = false;
  std::int32_t max_axis_points = 0;  // 0 when the file gives no positive number
  std::int32_t attribute = 0;
  std::string input_quantity;
  std::uint8_t no_byte_order = 0;  // 1 when the AXIS_DESCR has no BYTE_ORDER
  std::uint8_t no_deposit = 0;     // 1 when the AXIS_DESCR has no DEPOSIT
  std::int32_t fix_axis_kind = kFixAxisNone;
};

// The fixed-axis parameter keyword that gives the points of `axis`: the first
// present of FIX_AXIS_PAR, FIX_AXIS_PAR_DIST, FIX_AXIS_PAR_LIST; kFixAxisNone
// when none is present. Storing and writing the points use this one order.
std::int32_t FixAxisParameterKind(const Asap2AxisDescr& axis);

// Message names: "FIX_AXIS_PAR", "FIX_AXIS_PAR_DIST", "FIX_AXIS_PAR_LIST" for
// the kinds 10, 20, 30 and "STD_AXIS" ... "CURVE_AXIS" for attributes 0 to 4;
// "" for any other value.
const char* FixAxisKindName(std::int32_t kind);
const char* AxisAttributeName(std::int32_t attribute);
