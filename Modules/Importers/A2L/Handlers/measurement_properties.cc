// The properties a MEASUREMENT writes to its variable, in their fixed order.
// A failed optional property appends 8466 and the sequence goes on (result
// 2); a failed required one appends 8467 and ends it (result 1).
#include <cstdio>

#include "Handlers/measurement_messages.h"
#include "Handlers/measurements.h"
#include "Handlers/module_objects.h"
#include "src/handler_instances.h"

using namespace qvddapi;

namespace {

// Collects the result of the sequence and appends its messages.
class PropertyResult {
 public:
  PropertyResult(QVCDDMsgStack& stack, const char* name) : stack_(stack), name_(name) {}
  // An optional property: a failure is a warning.
  void Optional(DDStatus status, const char* property) {
    if (status == DD_OK) return;
    stack_.Append(DDMsgWarning, kMsgMeasOptionalProperty, name_, property);
    result_ = 2;
  }
  // A required property: false (and result 1) when it failed.
  bool Required(DDStatus status, const char* property) {
    if (status == DD_OK) return true;
    stack_.Append(DDMsgWarning, kMsgMeasRequiredProperty, name_, property);
    result_ = 1;
    return false;
  }
  void Warning() { result_ = 2; }
  int result() const { return result_; }

 private:
  QVCDDMsgStack& stack_;
  const char* name_;
  int result_ = 0;
};

}  // namespace

int QVCASAP2Measurements::WriteProperties(const Asap2Measurement& r, const char* format) {
  PropertyResult result(message_stack_, r.name);
  QVCDDVariable& v = variable_;
  result.Optional(v.SetDescription(r.long_identifier), "Description");
  const DDHandle type = Typedefs().GetBaseTypedefForDataType(r.data_type);
  if (!result.Required(v.SetType(type), "Type")) return 1;
  const DDHandle variable_class =
      variable_classes_[r.read_write != nullptr ? kClassDispWrite : kClassDisp];
  if (!result.Required(v.SetClass(variable_class), "Class")) return 1;
  char address[16];
  std::snprintf(address, sizeof address, "%x", static_cast<unsigned>(*r.ecu_address));
  if (!result.Required(v.SetAddress(address), "Address")) return 1;
  if (r.bit_mask != nullptr && WriteBitMask(r) != 0) result.Warning();
  if (r.byte_order != nullptr &&
      !result.Required(v.SetByteOrder(MapByteOrder(*r.byte_order)), "ByteOrder"))
    return 1;
  result.Optional(v.SetValueToEmpty(), "Value");
  if (!result.Required(SetLimits(v, &r.lower_limit, &r.upper_limit, 0) == 0 ? DD_OK : 1, "Min/Max"))
    return 1;
  if (r.display_identifier != nullptr && *r.display_identifier != nullptr)
    result.Optional(v.SetDisplayIdentifier(*r.display_identifier), "DisplayIdentifier");
  result.Optional(v.SetCurrentValueToEmpty(), "CurrentValue");
  if (!result.Required(v.SetResolution(r.resolution), "Resolution")) return 1;
  if (!result.Required(v.SetAccuracy(r.accuracy), "Accuracy")) return 1;
  if (r.error_mask != nullptr) result.Optional(v.SetErrorMask(*r.error_mask), "ErrorMask");
  if (format != nullptr && !result.Required(v.SetFormat(format), "Format")) return 1;
  if (r.max_refresh != nullptr) {
    result.Optional(v.SetMaxRefreshRate(double(r.max_refresh->rate)), "MaxRefreshRate");
    result.Optional(v.SetMaxRefreshUnit(SampleRateUnitEnum(r.max_refresh->unit)), "MaxRefreshUnit");
  }
  // The dictionary's statuses are 0 or 5001 and up, so every failure of the
  // device address is a warning (see docs/a2l-measurements.md).
  result.Optional(WriteCcpDeviceAddress(v, r.if_data), "IF_DATA");
  return result.result();
}

// Start bit and bit count of BIT_MASK over the data type's width. A mask
// with gaps is reported and written all the same; a mask without a bit in
// the width has nothing to write and is a warning. Returns 0 or 2.
int QVCASAP2Measurements::WriteBitMask(const Asap2Measurement& r) {
  const std::uint32_t width =
      8u * static_cast<std::uint32_t>(QVCASAP2Typedefs::DataTypeSize(r.data_type));
  std::int32_t start_bit = -1;
  std::uint32_t bit_count = 0;
  const int contiguous =
      AnalyseBitMask(width, static_cast<std::int32_t>(*r.bit_mask), &start_bit, &bit_count);
  if (start_bit < 0) {
    message_stack_.Append(DDMsgWarning, kMsgMeasOptionalProperty, r.name, "BitMask");
    return 2;
  }
  if (contiguous == 0) message_stack_.Append(DDMsgWarning, kMsgMeasBitMaskGaps, r.name);
  if (variable_.SetStartBit(static_cast<std::uint32_t>(start_bit)) != DD_OK ||
      variable_.SetNumberOfBits(bit_count) != DD_OK) {
    message_stack_.Append(DDMsgWarning, kMsgMeasOptionalProperty, r.name, "BitMask");
    return 2;
  }
  return 0;
}
