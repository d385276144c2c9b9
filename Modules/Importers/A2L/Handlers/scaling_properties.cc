// The properties of a scaling: SetScalingProperties with the reduction of
// rational-function coefficients to a straight line, and MapConversionType.
#include <cmath>

#include "Handlers/scaling_messages.h"
#include "Handlers/scalings.h"

using namespace qvddapi;

namespace {

// Conversion types of the dictionary that this handler writes.
enum : std::int32_t { kConversionLinear = 1, kConversionTabIntp = 2 };

// LSB and offset of coefficients that describe a rising straight line:
// internal = (b * x + c) / f for the physical value x, so
// physical = (f / b) * internal - c / b. Only rational functions and
// formulas are reduced, and only to finite figures; NaN fails every test.
bool ReducesToLine(std::int32_t code, const Asap2Coeffs& k, double* lsb, double* offset) {
  if (code != kAsap2RatFunc && code != kAsap2Form) return false;
  if (k.a != 0 || k.d != 0 || k.e != 0 || k.b == 0) return false;
  *lsb = k.f / k.b;
  *offset = 0.0 - k.c / k.b;  // +0 rather than -0 for c = 0
  return *lsb > 0 && std::isfinite(*lsb) && std::isfinite(*offset);
}

}  // namespace

std::uint16_t QVCASAP2Scalings::MapConversionType(std::int32_t code, std::int32_t* out) const {
  if (code < kAsap2TabIntp || code > kAsap2Form) return 1;
  *out = code + kConversionTabIntp;
  return 0;
}

std::uint16_t QVCASAP2Scalings::SetScalingProperties(QVCDDScaling& scaling,
                                                     const Asap2CompuMethod& record,
                                                     const char* format) {
  const char* name = record.name;
  auto failed = [&](const char* property) {
    message_stack_.Append(DDMsgWarning, kMsgScalingPropertyFailed, name, property);
    return std::uint16_t{1};
  };
  std::uint16_t result = 0;
  if (scaling.SetDescription(record.long_identifier) != DD_OK) {
    message_stack_.Append(DDMsgWarning, kMsgScalingPropertyWarning, name, "Description");
    result = 2;
  }
  if (scaling.SetUnit(record.unit) != DD_OK) {
    message_stack_.Append(DDMsgWarning, kMsgScalingPropertyWarning, name, "Unit");
    result = 2;
  }
  std::int32_t type = 0;
  if (MapConversionType(record.conversion_type, &type) != 0 ||
      scaling.SetConversionType(type) != DD_OK)
    return failed("ConversionType");
  if (record.coeffs != nullptr) {
    const Asap2Coeffs& k = *record.coeffs;
    const double values[] = {k.a, k.b, k.c, k.d, k.e, k.f};
    if (scaling.SetCoefficients(values, 6) != DD_OK) return failed("Coefficients");
    double lsb = 0, offset = 0;
    if (ReducesToLine(record.conversion_type, k, &lsb, &offset)) {
      if (scaling.SetConversionType(kConversionLinear) != DD_OK) return failed("ConversionType");
      if (scaling.SetLSB(lsb) != DD_OK) return failed("LSB");
      if (scaling.SetOffset(offset) != DD_OK) return failed("Offset");
    }
  }
  if (record.formula != nullptr) {
    if (scaling.SetFormula(record.formula->fx) != DD_OK) return failed("Formula");
    if (record.formula->formula_inv != nullptr &&
        scaling.SetFormulaInv(record.formula->formula_inv) != DD_OK)
      return failed("FormulaInv");
  }
  if (scaling.SetFormat(format) != DD_OK) return failed("Format");
  return result;
}
