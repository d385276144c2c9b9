// QVCASAP2AxisPts: the keyword handler of AXIS_PTS: one structure variable per AXIS_PTS, completed
// at module end.
//
// Derived from QVCASAP2Generic; one static instance lives as long as the
// plug-in (see src/handler_instances.h). Its registry holds the entries of
// the MODULE being read only: ClearModuleData empties it.
//
// While the keyword is read, the table becomes a variable of the structure
// dummy type with a symbol, the single component "AXIS_PTS_X" of the 64-bit
// dummy type (as wide as the maximum number of axis points) and a value block
// (block type 209). The module end (WriteEntries) types it by its record
// layout, completes its components and attaches its scaling and input
// quantity; characteristics sharing the table (COM_AXIS) find its variable
// and value block by name.
#pragma once

#include <cstdint>
#include <vector>

#include "Handlers/variable_description.h"
#include "asap2/asap2_records.h"
#include "src/asap2_generic.h"

class QVCASAP2AxisPts : public QVCASAP2Generic {
 public:
  QVCASAP2AxisPts() = default;
  ~QVCASAP2AxisPts() override = default;

  // The AXIS_PTS callback after the paint pump (axis_pts_callback.cc):
  // reports the keywords that are ignored or keep the table from being made,
  // else makes the variable, symbol and value block and records the entry.
  // A null record does nothing. Always returns 0.
  int OnAxisPts(const Asap2AxisPts* record);

  // The registry: entries in creation order. GetEntry returns null for an
  // index outside 0 .. count-1; the pointer stays valid until the next
  // OnAxisPts or ClearModuleData.
  int GetEntryCount() const { return static_cast<int>(entries_.size()); }
  const QVCASAP2VariableDescription* GetEntry(int index) const;

  // The module-end writer (axis_pts_writer.cc): module byte order and
  // deposit, typing by record layout with the layout's components, width,
  // scaling and input quantity; entries that cannot be completed are handed
  // to MarkForDeletion. Returns 0.
  int WriteEntries();

  void ClearModuleData() override;

 private:
  // Makes the table's objects and entry (axis_pts_callback.cc).
  void CreateTable(const Asap2AxisPts& record);
  // Variable, symbol, properties and value block; false when reported and
  // nothing of the table is left.
  bool CreateObjects(const Asap2AxisPts& record, QVCASAP2VariableDescription& entry);
  // The property sequence (axis_pts_properties.cc): 0, or 1 after a required
  // property failed.
  int WriteProperties(const Asap2AxisPts& record, QVCASAP2VariableDescription& entry);
  int WriteComponentProperties(const Asap2AxisPts& record);
  // The module-end steps of one entry (axis_pts_writer.cc); true when the
  // entry failed and is to be removed.
  bool WriteModuleSettings(const QVCASAP2VariableDescription& entry, std::int32_t byte_order,
                           std::int32_t deposit);
  bool WriteLayout(const QVCASAP2VariableDescription& entry);
  bool WriteScaling(const QVCASAP2VariableDescription& entry);

  std::vector<QVCASAP2VariableDescription> entries_;
  qvddapi::QVCDDVariable variable_;
  qvddapi::QVCDDVariable component_;
  qvddapi::QVCDDSymbol symbol_;
};
