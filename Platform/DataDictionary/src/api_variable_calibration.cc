// QVCDDVariable: the limits a calibratable value or axis carries besides its
// minimum and maximum (largest step, largest gradient).
#include "qvddapi/ddvariables.h"

namespace qvddapi {

DDStatus QVCDDVariable::SetMaxDiff(double value) {
  return SetF64("SetMaxDiff", nullptr, "MaxDiff", value);
}

DDStatus QVCDDVariable::SetMaxGrad(double value) {
  return SetF64("SetMaxGrad", nullptr, "MaxGrad", value);
}

}  // namespace qvddapi
