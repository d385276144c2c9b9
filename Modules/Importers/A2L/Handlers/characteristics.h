// QVCASAP2Characteristics: the keyword handler of CHARACTERISTIC: one variable per CHARACTERISTIC,
// typedefs, axes and components resolved at module end.
//
// Derived from QVCASAP2Generic; one static instance lives as long as the
// plug-in (see src/handler_instances.h). Its registry holds the entries of
// the MODULE being read only: ClearModuleData empties it.
//
// A VALUE, VAL_BLK or ASCII becomes one variable of the 64-bit dummy type; a
// CURVE or MAP a structure variable of the structure dummy type with a symbol
// and the components "FNC_VALUES", "AXIS_PTS_X" (and "AXIS_PTS_Y"). Fixed
// axes get their points at once; an axis taken from an AXIS_PTS (COM_AXIS)
// gets a placeholder component that the module end replaces and deletes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Handlers/axis_description.h"
#include "Handlers/variable_description.h"
#include "src/asap2_generic.h"

// Characteristic type codes of the parser.
enum : std::int32_t {
  kCharValue = 0,
  kCharCurve = 1,
  kCharMap = 2,
  kCharCuboid = 3,
  kCharValBlk = 4,
  kCharAscii = 5,
};

class QVCASAP2Characteristics : public QVCASAP2Generic {
 public:
  QVCASAP2Characteristics() = default;
  ~QVCASAP2Characteristics() override = default;

  // The CHARACTERISTIC callback (characteristic_checks.cc): reports what
  // cannot be imported, else creates the characteristic. Always returns 0.
  int OnCharacteristic(const Asap2Characteristic* record);

  // Registry access for the module-end writers.
  int GetEntryCount() const { return static_cast<int>(entries_.size()); }
  // Null when `index` is negative or not below the count.
  const QVCASAP2VariableDescription* GetEntry(int index) const;
  // Axis description `axis` (1 to 3) of entry `index`; null otherwise.
  const QVCASAP2AxisDescription* GetAxisDescription(int index, int axis) const;
  // The AXIS_PTS_X/_Y/_Z component handle (axis 1 to 3) of entry `index`;
  // kDDNoHandle for an unknown entry or any other axis number.
  qvddapi::DDHandle GetAxisComponent(int index, int axis) const;

  // The module-end writer (characteristic_writer.cc): completes every entry
  // of the MODULE (byte order, scalings, record layout typing, components,
  // axes, widths, input quantities) and hands each entry that cannot be
  // completed to MarkForDeletion after its messages. Returns 0.
  int WriteEntries();

  // Empties the registry (and the base's deletion list and scratch objects).
  void ClearModuleData() override;

  // Block type of the value block of a characteristic type: VALUE 203,
  // CURVE 206, MAP 207, CUBOID 208, VAL_BLK 204, ASCII 205, other 0.
  static std::int32_t BlockType(std::int32_t type);
  // Whether `type` is one the handler creates (VALUE, VAL_BLK, ASCII, CURVE, MAP).
  static bool IsSupportedType(std::int32_t type);
  // The ASAP2 display format with "f" appended when it has no conversion
  // letter (d, e, f, g): "%8.3" becomes "%8.3f".
  static std::string NormalisedFormat(const char* format);

 private:
  // Creates the characteristic and registers it (characteristic_create.cc).
  void CreateCharacteristic(const Asap2Characteristic& record);
  // Fills the texts and flags of `entry`; 0, or 1 after message 8424.
  int FillEntry(const Asap2Characteristic& record, QVCASAP2VariableDescription& entry);
  // Variable, symbol, build and value block; 0, or 1 when reported and
  // nothing (or only what was handed to MarkForDeletion) is left.
  int CreateObjects(const Asap2Characteristic& record, QVCASAP2VariableDescription& entry);
  // Removes the variable, symbol and value block made so far after the build
  // failed (8554 follows).
  void DeleteObjects(QVCASAP2VariableDescription& entry);

  // The type-specific builds (characteristic_builds.cc): 0 or 1.
  int BuildScalar(const Asap2Characteristic& record, QVCASAP2VariableDescription& entry);
  int BuildCurveOrMap(const Asap2Characteristic& record, QVCASAP2VariableDescription& entry);
  // Adds component `name` of the 64-bit dummy type to the variable; 8438 and
  // kDDNoHandle when it cannot be added or typed.
  qvddapi::DDHandle AddDummyComponent(const char* name, const char* char_name);
  // The points component of one axis: G for an own axis, a placeholder in the
  // deletion list for an axis with AXIS_PTS_REF. 0 or 1.
  int BuildAxis(const Asap2Characteristic& record, const Asap2AxisDescr& axis,
                qvddapi::DDHandle component, int axis_number);

  // The property sequence (characteristic_properties.cc) on `object` (the
  // variable or a component); structure 1 for the CURVE or MAP variable.
  // Returns 0, or 1 after an error.
  int WriteProperties(qvddapi::QVCDDVariable& object, const Asap2Characteristic& record,
                      int structure);
  int WriteValueProperties(qvddapi::QVCDDVariable& object, const Asap2Characteristic& record);

  // The axis point properties (axis_properties.cc) of `component` for `axis`,
  // messages 8440 (axis 1) or 8441 (axis 2). Returns 0, or 1 after an error.
  int WriteAxisProperties(qvddapi::QVCDDVariable& component, const Asap2Characteristic& record,
                          const Asap2AxisDescr& axis, int axis_number);
  // The fixed axis values (fixed_axis_values.cc): 0, 9 for points 0 .. n-1
  // without a parameter keyword, 1 on failure.
  int WriteFixedAxisValues(qvddapi::QVCDDVariable& component, const Asap2Characteristic& record,
                           const Asap2AxisDescr& axis);

  // Stores `axis` as axis `number` of `entry` (axis_description.cc): 0, 7
  // after 8456 (STD_AXIS without points), 1 after 8425.
  int StoreAxisDescription(const Asap2Characteristic& record, const Asap2AxisDescr& axis,
                           int number, QVCASAP2VariableDescription& entry);

  // The class handle of index 0 CAL, 1 CALMESS, 2 DISP, 3 DISPWRITE.
  qvddapi::DDHandle ClassHandle(int which) const { return variable_classes_[which]; }

  std::vector<QVCASAP2VariableDescription> entries_;
  qvddapi::QVCDDVariable variable_;
  qvddapi::QVCDDVariable component_;
  qvddapi::QVCDDSymbol symbol_;
  qvddapi::DDHandle float64_dummy_ = qvddapi::kDDNoHandle;
  qvddapi::DDHandle struct_dummy_ = qvddapi::kDDNoHandle;
};
