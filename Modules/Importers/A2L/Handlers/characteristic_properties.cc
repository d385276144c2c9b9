// The property sequence of a characteristic's variable or FNC_VALUES
// component. Value mode writes what a calibratable value carries; structure
// mode (the CURVE or MAP variable) its address and CCP device address.
#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "Handlers/characteristic_messages.h"
#include "Handlers/characteristics.h"
#include "Handlers/module_objects.h"

using namespace qvddapi;

namespace {

// The ECU address as lower-case hexadecimal text without prefix.
struct AddressText {
  // Formats the address as lower-case hexadecimal text, so 0x1A2B becomes "1a2b". A 32-bit value
  // needs at most 8 digits plus the terminator, so 12 chars is enough.
  explicit AddressText(std::uint32_t address) {
    std::snprintf(text, sizeof text, "%" PRIx32, address);
  }
  char text[12];
};

}  // namespace

int QVCASAP2Characteristics::WriteProperties(QVCDDVariable& object,
                                             const Asap2Characteristic& record, int structure) {
  const char* name = record.name;
  // Appends 8436; returns 1, the result of an error.
  auto report = [&](const char* property) {
    message_stack_.Append(DDMsgWarning, kMsgCharProperty, name, property);
    return 1;
  };
  const AddressText address(record.address);
  // A CURVE or MAP puts its address on symbol_, and a failure there ends the sequence. Any other
  // type sets it on `object` and ignores the result.
  if (record.type == kCharCurve || record.type == kCharMap) {
    if (symbol_.SetAddress(address.text) != DD_OK) return report("Address");
  } else {
    (void)object.SetAddress(address.text);
  }
  if (record.display_identifier != nullptr &&
      object.SetDisplayIdentifier(*record.display_identifier) != DD_OK)
    (void)report("DisplayIdentifier");
  if (object.SetDescription(record.long_identifier) != DD_OK) (void)report("Description");
  // A ByteOrder failure returns 1 and skips everything after it. Display identifier and
  // description failures only append a warning and go on.
  if (record.byte_order != nullptr &&
      object.SetByteOrder(MapByteOrder(*record.byte_order)) != DD_OK)
    return report("ByteOrder");
  // Value mode returns the value properties' result. Structure mode writes the address on `object`
  // as well, then the CCP device address from IF_DATA; both only warn on failure.
  if (structure == 0) return WriteValueProperties(object, record);
  if (object.SetAddress(address.text) != DD_OK) (void)report("Address");
  if (WriteCcpDeviceAddress(object, record.if_data) != DD_OK) (void)report("IF_DATA");
  return 0;
}

int QVCASAP2Characteristics::WriteValueProperties(QVCDDVariable& object,
                                                  const Asap2Characteristic& record) {
  const char* name = record.name;
  // Appends 8436; returns 1, the result of an error.
  auto report = [&](const char* property) {
    message_stack_.Append(DDMsgWarning, kMsgCharProperty, name, property);
    return 1;
  };
  // READ_ONLY takes precedence and gives CALMESS. A missing access code or code 0 gives CAL, and
  // code 1 gives CALMESS. Any other code leaves -1, so no class is written.
  int access = -1;  // no class for an unknown calibration access code
  if (record.read_only != nullptr)
    access = kClassCalMess;
  else if (record.calibration_access == nullptr || *record.calibration_access == 0)
    access = kClassCal;
  else if (*record.calibration_access == 1)
    access = kClassCalMess;
  if (access >= 0 && object.SetClass(ClassHandle(access)) != DD_OK) return report("Class");
  if (object.SetValueToEmpty() != DD_OK) (void)report("Value");
  if (SetLimits(object, &record.lower_limit, &record.upper_limit, 0) != 0) return report("Min/Max");
  const double* extended = record.extended_limits;
  // Without EXTENDED_LIMITS, the extended pair repeats the normal limits: limits 0..100 also
  // become extended 0..100. Otherwise element 0 is the lower and element 1 the upper bound.
  if (SetLimits(object, extended != nullptr ? &extended[0] : &record.lower_limit,
                extended != nullptr ? &extended[1] : &record.upper_limit, 1) != 0)
    (void)report("ExtendedMin/Max");
  // Only the magnitude is stored, so a MAX_DIFF of -0.5 is written as 0.5.
  if (object.SetMaxDiff(std::fabs(record.max_diff)) != DD_OK) return report("MaxDiff");
  if (record.format != nullptr &&
      object.SetFormat(NormalisedFormat(record.format).c_str()) != DD_OK)
    return report("Format");
  // MAX_REFRESH is optional. Rate and unit are written separately, and a failure of either only
  // appends a warning.
  if (record.max_refresh != nullptr) {
    if (object.SetMaxRefreshRate(static_cast<double>(record.max_refresh->rate)) != DD_OK)
      (void)report("MaxRefreshRate");
    if (object.SetMaxRefreshUnit(SampleRateUnitEnum(record.max_refresh->unit)) != DD_OK)
      (void)report("MaxRefreshUnit");
  }
  // Returns 0 even when warnings were appended for properties that do not abort the sequence.
  return 0;
}
