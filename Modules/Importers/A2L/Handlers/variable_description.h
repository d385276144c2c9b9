// QVCASAP2VariableDescription: the registry entry of one variable made for a
// MEASUREMENT, CHARACTERISTIC or AXIS_PTS. The measurements, characteristics
// and axis point tables handlers keep one per created variable; the
// module-end writers read them and MarkForDeletion renames and queues the
// objects of entries that failed (variable, value block, symbol).
//
// The texts are owned by the entry (each copy has its own), so an entry can
// be copied into a registry and dropped without freeing anything by hand. The
// axis descriptions of a CURVE or MAP are shared by the copies of an entry and
// freed with the last of them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "qvddapi/ddtypes.h"

class QVCASAP2AxisDescription;

class QVCASAP2VariableDescription {
 public:
  QVCASAP2VariableDescription() = default;
  virtual ~QVCASAP2VariableDescription() = default;
  // Copies own their texts; moves (used when a registry grows) take them
  // over without copying.
  QVCASAP2VariableDescription(const QVCASAP2VariableDescription&) = default;
  QVCASAP2VariableDescription& operator=(const QVCASAP2VariableDescription&) = default;
  QVCASAP2VariableDescription(QVCASAP2VariableDescription&&) noexcept = default;
  QVCASAP2VariableDescription& operator=(QVCASAP2VariableDescription&&) noexcept = default;

  const char* Name() const { return name.c_str(); }
  // Axis description `number` (1 X, 2 Y, 3 Z); null for any other number or
  // an axis the entry does not have.
  const QVCASAP2AxisDescription* Axis(int number) const {
    return number >= 1 && number <= 3 ? axis[number - 1].get() : nullptr;
  }
  // The AXIS_PTS_X, AXIS_PTS_Y or AXIS_PTS_Z component handle for axis
  // `number` 1 to 3; the spare handle (never set) for any other number.
  qvddapi::DDHandle AxisComponent(int number) const {
    switch (number) {
      case 1:
        return axis_pts_x;
      case 2:
        return axis_pts_y;
      case 3:
        return axis_pts_z;
      default:
        return spare_axis;
    }
  }

  std::uint32_t ecu_address = 0;
  std::uint32_t bit_mask = 0;
  std::string name;
  std::string conversion_name;
  std::string deposit_name;
  std::string format;
  std::string input_quantity;
  std::int32_t max_axis_points = 0;
  qvddapi::DDHandle variable = qvddapi::kDDNoHandle;
  qvddapi::DDHandle value_block = qvddapi::kDDNoHandle;
  qvddapi::DDHandle components = qvddapi::kDDNoHandle;
  qvddapi::DDHandle fnc_values = qvddapi::kDDNoHandle;
  qvddapi::DDHandle axis_pts_x = qvddapi::kDDNoHandle;
  qvddapi::DDHandle axis_pts_y = qvddapi::kDDNoHandle;
  qvddapi::DDHandle axis_pts_z = qvddapi::kDDNoHandle;
  qvddapi::DDHandle spare_axis = qvddapi::kDDNoHandle;
  qvddapi::DDHandle symbol = qvddapi::kDDNoHandle;
  std::shared_ptr<const QVCASAP2AxisDescription> axis[3];
  std::int32_t data_type = 0;
  std::int32_t object_type = 0;
  std::uint8_t axis_table = 0;
  std::uint8_t module_byte_order = 0;
  std::uint8_t no_deposit_mode = 0;
  // 1 when the record gives a BIT_MASK (a mask of 0 included).
  std::uint8_t has_bit_mask = 0;
};
