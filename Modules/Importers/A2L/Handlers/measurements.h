// QVCASAP2Measurements: the keyword handler of MEASUREMENT. Each MEASUREMENT
// the data dictionary can hold becomes a variable in the module's variable
// group with its properties and a value block (block type 200) in the
// subsystem's model view, at once; its scaling and, without BYTE_ORDER, the
// module's byte order are attached at MODULE end, when every COMPU_METHOD is
// known.
//
// Derived from QVCASAP2Generic; one static instance lives as long as the
// plug-in (see src/handler_instances.h). Its registry holds one entry per
// variable made in the MODULE being read, in creation order; ClearModuleData
// empties it.
#pragma once

#include <cstdint>
#include <deque>

#include "Handlers/variable_description.h"
#include "asap2/asap2_records.h"
#include "src/asap2_generic.h"

class QVCASAP2Measurements : public QVCASAP2Generic {
 public:
  QVCASAP2Measurements() = default;
  ~QVCASAP2Measurements() override = default;

  // The MEASUREMENT callback after the paint pump (measurement_callback.cc):
  // reports what the dictionary cannot hold, makes the variable, its
  // properties and value block and records the entry. Every problem is a
  // message; a null record does nothing. Always returns 0.
  int AddMeasurement(const Asap2Measurement* record);

  // The registry: entries in creation order. GetEntry returns null for an
  // index outside 0 .. count-1; the pointer stays valid until
  // ClearModuleData.
  int GetEntryCount() const { return static_cast<int>(registry_.size()); }
  const QVCASAP2VariableDescription* GetEntry(int index) const;

  // The module-end writer (measurement_writer.cc): attaches each entry's
  // scaling (first scaling of that exact name) and, for entries without
  // their own BYTE_ORDER, the module byte order; hands entries whose
  // attachment failed to MarkForDeletion. Returns 0.
  int WriteEntries();

  void ClearModuleData() override;

 private:
  // Algorithm steps of the callback; see measurement_callback.cc.
  bool CheckKeywords(const Asap2Measurement& record);
  void CreateVariable(const Asap2Measurement& record, const std::int32_t* dims);
  void WriteWidth(const Asap2Measurement& record, const std::int32_t* dims);
  bool AddEntry(const char* conversion, QVCASAP2VariableDescription* entry);
  void Discard(qvddapi::DDHandle block);
  // The property sequence (measurement_properties.cc): 0, 2 for warnings,
  // 1 after the first required property that failed.
  int WriteProperties(const Asap2Measurement& record, const char* format);
  int WriteBitMask(const Asap2Measurement& record);

  // A deque: entries never move once made, so growing to 10^5 entries
  // neither relocates the ones before nor holds two copies of the registry.
  std::deque<QVCASAP2VariableDescription> registry_;
  qvddapi::QVCDDVariable variable_;  // the variable being made or written
};
