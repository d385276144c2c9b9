// QVCASAP2VariableDescription: the registry entry of one variable made for a
// MEASUREMENT, CHARACTERISTIC or AXIS_PTS. The measurements, characteristics
// and axis point tables handlers keep one per created variable; the
// module-end writers read them and MarkForDeletion renames and queues the
// objects of entries that failed (variable, value block, symbol).
//
// The texts are owned by the entry (each copy has its own), so an entry can
// be copied into a registry and dropped without freeing anything by hand.
#pragma once

#include <cstdint>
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
  const QVCASAP2AxisDescription* axis[3] = {nullptr, nullptr, nullptr};
  std::int32_t data_type = 0;
  std::int32_t object_type = 0;
  std::uint8_t axis_table = 0;
  std::uint8_t module_byte_order = 0;
  std::uint8_t no_deposit_mode = 0;
};
