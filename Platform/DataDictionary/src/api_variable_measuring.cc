// QVCDDVariable: the properties a measured variable carries besides its type,
// address and limits (resolution, accuracy, error mask, refresh rate) and the
// removal of its stored values.
#include "qvddapi/ddvariables.h"

namespace qvddapi {

namespace {

// A removal succeeds also when there was nothing to remove.
DDStatus Removed(DDStatus status) { return status == DD_ERR_NOT_FOUND ? DDStatus(DD_OK) : status; }

}  // namespace

DDStatus QVCDDVariable::SetValueToEmpty() {
  return Removed(Unset("SetValueToEmpty", nullptr, "Value"));
}

DDStatus QVCDDVariable::SetCurrentValueToEmpty() {
  return Removed(Unset("SetCurrentValueToEmpty", nullptr, "CurrentValue"));
}

DDStatus QVCDDVariable::SetResolution(std::uint32_t resolution) {
  return SetU32("SetResolution", nullptr, "Resolution", resolution);
}

DDStatus QVCDDVariable::SetAccuracy(double accuracy) {
  return SetF64("SetAccuracy", nullptr, "Accuracy", accuracy);
}

DDStatus QVCDDVariable::SetErrorMask(std::uint32_t mask) {
  return SetU32("SetErrorMask", nullptr, "ErrorMask", mask);
}

DDStatus QVCDDVariable::SetMaxRefreshRate(double rate) {
  return SetF64("SetMaxRefreshRate", nullptr, "MaxRefreshRate", rate);
}

DDStatus QVCDDVariable::SetMaxRefreshUnit(SampleRateUnitEnum unit) {
  return SetI32("SetMaxRefreshUnit", nullptr, "MaxRefreshUnit", static_cast<std::int32_t>(unit));
}

}  // namespace qvddapi
