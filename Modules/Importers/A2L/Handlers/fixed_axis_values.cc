// The points of a fixed axis (FIX_AXIS): from FIX_AXIS_PAR, FIX_AXIS_PAR_DIST
// or FIX_AXIS_PAR_LIST, whichever comes first in that order, else 0 .. n-1
// for the axis's maximum number of points n.
#include <cmath>

#include "Handlers/characteristics.h"
#include "Handlers/module_objects.h"
#include "Handlers/heap_copy.h"
#include "src/report_keyword.h"

using namespace qvddapi;

namespace {

// The number of points the parameters give; the list is counted only up to
// one past `limit`, enough to see it is too long.
std::int64_t PointCount(const Asap2AxisDescr& axis, std::int32_t kind, std::int32_t limit) {
  switch (kind) {
    case kFixAxisPar:
      return axis.fix_axis_par[2];
    case kFixAxisParDist:
      return axis.fix_axis_par_dist[2];
    case kFixAxisParList: {
      std::int64_t count = 0;
      for (const Asap2FixAxisParListNode* node = axis.fix_axis_par_list;
           node != nullptr && count <= limit; node = node->next)
        ++count;
      return count;
    }
    default:
      return limit;
  }
}

// Point i of offset o and distance d: o + i*d computed in 64 bits and
// wrapped to a signed 32-bit value, as the ECU's 32-bit axis arithmetic does.
double DistancePoint(std::int32_t offset, std::int32_t distance, std::int64_t i) {
  const std::int64_t exact = offset + i * static_cast<std::int64_t>(distance);
  return static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(exact)));
}

void FillPoints(const Asap2AxisDescr& axis, std::int32_t kind, double* points, std::int64_t n) {
  const Asap2FixAxisParListNode* node = axis.fix_axis_par_list;
  for (std::int64_t i = 0; i < n; ++i) {
    switch (kind) {
      case kFixAxisPar:
        points[i] = std::ldexp(static_cast<double>(i), axis.fix_axis_par[1]) + axis.fix_axis_par[0];
        break;
      case kFixAxisParDist:
        points[i] = DistancePoint(axis.fix_axis_par_dist[0], axis.fix_axis_par_dist[1], i);
        break;
      case kFixAxisParList:
        points[i] = node->value;
        node = node->next;
        break;
      default:
        points[i] = static_cast<double>(i);
    }
  }
}

}  // namespace

std::int32_t FixAxisParameterKind(const Asap2AxisDescr& axis) {
  if (axis.fix_axis_par != nullptr) return kFixAxisPar;
  if (axis.fix_axis_par_dist != nullptr) return kFixAxisParDist;
  if (axis.fix_axis_par_list != nullptr) return kFixAxisParList;
  return kFixAxisNone;
}

const char* FixAxisKindName(std::int32_t kind) {
  switch (kind) {
    case kFixAxisPar:
      return "FIX_AXIS_PAR";
    case kFixAxisParDist:
      return "FIX_AXIS_PAR_DIST";
    case kFixAxisParList:
      return "FIX_AXIS_PAR_LIST";
    default:
      return "";
  }
}

const char* AxisAttributeName(std::int32_t attribute) {
  static const char* const kNames[] = {"STD_AXIS", "FIX_AXIS", "COM_AXIS", "RES_AXIS",
                                       "CURVE_AXIS"};
  return attribute >= 0 && attribute <= 4 ? kNames[attribute] : "";
}

int QVCASAP2Characteristics::WriteFixedAxisValues(QVCDDVariable& component,
                                                  const Asap2Characteristic& record,
                                                  const Asap2AxisDescr& axis) {
  if (component.SetType(float64_dummy_) != DD_OK) return 1;
  if (component.SetClass(ClassHandle(kClassDisp)) != DD_OK) return 1;
  const std::int32_t kind = FixAxisParameterKind(axis);
  // The parameter keywords after the one used are reported, not mixed in.
  const bool present[] = {axis.fix_axis_par != nullptr, axis.fix_axis_par_dist != nullptr,
                          axis.fix_axis_par_list != nullptr};
  const std::int32_t kinds[] = {kFixAxisPar, kFixAxisParDist, kFixAxisParList};
  for (int i = 0; i < 3; ++i) {
    if (present[i] && kinds[i] != kind)
      (void)ReportKeyword(message_stack_, DDMsgWarning, "CHARACTERISTIC", record.name,
                          FixAxisKindName(kinds[i]), nullptr, "The keyword is ignored.");
  }
  const std::int32_t limit = axis.max_axis_points;
  const std::int64_t n = PointCount(axis, kind, limit);
  if (n <= 0 || n > limit) return 1;
  A2LHeapPtr<double> points = A2LHeapArray<double>(static_cast<std::size_t>(n));
  if (points == nullptr) return 1;
  FillPoints(axis, kind, points.get(), n);
  if (component.SetValue(points.get(), 1, static_cast<std::uint32_t>(n)) != DD_OK) return 1;
  return kind == kFixAxisNone ? 9 : 0;
}
