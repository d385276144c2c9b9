// QVCASAP2Scalings: the keyword handler of COMPU_METHOD, COMPU_TAB, COMPU_VTAB and
// COMPU_VTAB_RANGE: one scaling per COMPU_METHOD, conversion tables attached at module end.
//
// Derived from QVCASAP2Generic; one static instance lives as long as the
// plug-in (see src/handler_instances.h). Its registry holds the entries of
// the MODULE being read only: ClearModuleData empties it, its deletion list
// and the table registry (Handlers/compu_tabs.h).
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Handlers/compu_tabs.h"
#include "Handlers/heap_copy.h"
#include "src/asap2_generic.h"

// The registry entry of one scaling made for a COMPU_METHOD (or the default
// scaling "NO_COMPU_METHOD") of the MODULE being read. It owns its texts.
class QVCASAP2Scaling {
 public:
  QVCASAP2Scaling() = default;
  virtual ~QVCASAP2Scaling() = default;
  QVCASAP2Scaling(QVCASAP2Scaling&&) = default;
  QVCASAP2Scaling& operator=(QVCASAP2Scaling&&) = default;

  // The COMPU_METHOD name; the name followed by "_###_" once the table step
  // dropped the scaling.
  const char* Name() const { return name_.get(); }
  qvddapi::DDHandle Handle() const { return handle_; }
  // The COMPU_TAB_REF text; null when the COMPU_METHOD has none.
  const char* CompuTabRef() const { return compu_tab_ref_.get(); }
  // The parser conversion code, 0 (TAB_INTP) to 4 (FORM).
  std::int32_t ConversionType() const { return conversion_type_; }

 private:
  friend class QVCASAP2Scalings;
  A2LHeapPtr<char> name_;
  qvddapi::DDHandle handle_ = qvddapi::kDDNoHandle;
  A2LHeapPtr<char> compu_tab_ref_;
  std::int32_t conversion_type_ = 0;
};

class QVCASAP2Scalings : public QVCASAP2Generic {
 public:
  QVCASAP2Scalings() = default;
  ~QVCASAP2Scalings() override = default;

  // The keyword callbacks (see Handlers/compu_method.cc and
  // Handlers/compu_tab_callbacks.cc). Each returns 0 to let the parser go on.
  // COMPU_METHOD always returns 0. A table callback returns 1 only when memory
  // runs out (message 8474, failure flag set); a table without values is
  // reported (8474) or, for a COMPU_VTAB, skipped silently, and the import
  // goes on.
  int OnCompuMethod(const Asap2CompuMethod* record);
  int OnCompuTab(const Asap2CompuTab* record);
  int OnCompuVtab(const Asap2CompuTab* record);
  int OnCompuVtabRange(const Asap2CompuVtabRange* record);

  // Makes the default scaling "NO_COMPU_METHOD" (linear, LSB 1, offset 0,
  // format "%6.3f") in `subsystem`'s scaling group. Returns AddCompuMethod's
  // result.
  std::uint16_t AddDefaultScaling(qvddapi::QVCDDSubsystem& subsystem);
  // Makes the scaling of `record` in `subsystem`'s scaling group, sets its
  // properties and registers it. Returns 0, or 1 (reported) when no entry was
  // registered: the name exists (8430), the object cannot be made (8550), a
  // property that the scaling needs fails (8472, object deleted) or memory
  // runs out (8427).
  std::uint16_t AddCompuMethod(const Asap2CompuMethod& record, qvddapi::QVCDDSubsystem& subsystem);
  // Writes description, unit, conversion type, coefficients (reduced to LSB
  // and offset when they describe a rising line), formulas and `format` on
  // `scaling`. Returns 0, 2 when only description or unit failed (8471), 1
  // when another property failed (8472).
  std::uint16_t SetScalingProperties(qvddapi::QVCDDScaling& scaling, const Asap2CompuMethod& record,
                                     const char* format);
  // Parser conversion code 0..4 to the dictionary's conversion type 2..6 in
  // *out; returns 0, or 1 for any other code (*out unchanged).
  std::uint16_t MapConversionType(std::int32_t code, std::int32_t* out) const;

  // The module-end table step: attaches the conversion table of every
  // table-based scaling, and drops (renames to name + "_###_" and schedules
  // for deletion) those without a usable table. Always returns 0.
  std::uint16_t WriteConversionTables();

  int GetScalingCount() const { return static_cast<int>(entries_.size()); }
  // The entry at `index` in creation order; null when out of range.
  const QVCASAP2Scaling* GetScaling(int index) const;
  // The first entry (lowest index) whose name equals `name` byte for byte;
  // null when none. O(1): a map kept as entries are added.
  const QVCASAP2Scaling* FindScaling(const char* name) const;

  // Queues a scaling object for this handler's DeleteMarked.
  void ScheduleDeletion(qvddapi::DDHandle handle);
  const std::vector<qvddapi::DDHandle>& ScalingDeletionList() const { return scaling_deletions_; }

  // Deletes the scaling objects queued by ScheduleDeletion that still exist,
  // in queue order, and empties the queue.
  void DeleteMarked() override;
  // Also empties the scaling registry, its deletion list and the table registry.
  void ClearModuleData() override;

 private:
  int RecordTable(int fill_result, const char* keyword, const char* name);
  std::uint16_t Register(const Asap2CompuMethod& record, qvddapi::DDHandle handle);
  int AttachTable(qvddapi::QVCDDScaling& scaling, const QVCASAP2Scaling& entry,
                  const QVCASAP2CompuTab& table);
  void Drop(QVCASAP2Scaling& entry);
  void RebuildIndex() const;

  qvddapi::QVCDDObject deletion_object_;
  qvddapi::QVCDDScaling working_scaling_;
  std::vector<QVCASAP2Scaling> entries_;
  std::vector<qvddapi::DDHandle> scaling_deletions_;
  // Name -> index of the first entry of that name. The keys view the
  // entries' own name blocks. A rename (the table step) marks it stale; the
  // next lookup rebuilds it once.
  mutable std::unordered_map<std::string_view, int> by_name_;
  mutable bool index_stale_ = false;
};
