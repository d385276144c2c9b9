// QVCASAP2Typedefs: the keyword handler of RECORD_LAYOUT: one typedef per RECORD_LAYOUT and the
// module's base typedefs.
//
// Derived from QVCASAP2Generic; one static instance lives as long as the
// plug-in (see src/handler_instances.h). Its registry holds the entries of
// the MODULE being read only: ClearModuleData empties it.
//
// Every RECORD_LAYOUT that the data dictionary can represent becomes a
// structure typedef in the module's "Typedefs" group whose components are the
// layout's parts in position order; the handler keeps a description of each
// accepted layout (QVCASAP2RecordLayout) for the module-end writers. Layouts
// are looked up by their RECORD_LAYOUT name through a hash map (first in file
// order), never by walking the list.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Handlers/record_layout.h"
#include "src/asap2_generic.h"

struct A2LLayoutSlots;

// Number of base typedefs per MODULE (UBYTE ... STRUCT_DUMMY).
inline constexpr int kA2LBaseTypedefCount = 10;

class QVCASAP2Typedefs : public QVCASAP2Generic {
 public:
  QVCASAP2Typedefs() = default;
  ~QVCASAP2Typedefs() override = default;

  // The RECORD_LAYOUT callback: refuses what the dictionary cannot hold (all
  // reasons reported), else makes the typedef and stores the description.
  // Always 0: the parser goes on.
  int OnRecordLayout(const Asap2RecordLayout* record);

  // Adds UBYTE, UWORD, ULONG, SBYTE, SWORD, SLONG, FLOAT32_IEEE, FLOAT64_IEEE,
  // Float64_Dummy and STRUCT_DUMMY to `group` and keeps their handles in that
  // order. 0 on success, 1 when a typedef or its base type could not be made.
  int CreateBaseTypedefs(qvddapi::QVCDDTypedefGroup& group);

  int GetLayoutCount() const { return int(layouts_.size()); }
  // Null when `index` is out of range.
  const QVCASAP2RecordLayout* GetLayout(int index) const;
  // The first stored layout (file order) named `name` byte for byte; null when none.
  const QVCASAP2RecordLayout* FindLayout(const char* name) const;
  // Base typedef by list index 0..9; kDDNoHandle out of range or not made.
  qvddapi::DDHandle GetBaseTypedef(int list_index) const;
  // Base typedef of parser data type `code` (0 UBYTE, 1 SBYTE, 2 UWORD,
  // 3 SWORD, 4 ULONG, 5 SLONG, 6 FLOAT32_IEEE, 7 FLOAT64_IEEE, i.e. list
  // indexes 0, 3, 1, 4, 2, 5, 6, 7); kDDNoHandle for any other code.
  qvddapi::DDHandle GetBaseTypedefForDataType(std::int32_t code) const;
  // Bytes of parser data type `code`: 1,1,2,2,4,4,4,8 for 0..7, else 0.
  static int DataTypeSize(std::int32_t code);
  qvddapi::DDHandle GetFloat64Dummy() const;  // list index 8
  qvddapi::DDHandle GetStructDummy() const;   // list index 9

  void ClearModuleData() override;

 private:
  // Makes the typedef `record.name` (suffixed when a base typedef has the
  // name) with its own properties; false after its messages when the layout
  // is dropped.
  bool CreateLayoutTypedef(const char* name);
  // Adds the components in position order. 0 done, 1 a component could not
  // be made, 2 made with missing properties, 3 positions unusable.
  int BuildComponents(const char* name, const A2LLayoutSlots& slots);
  // One component of `kind` (A2LLayoutPart, or -1 for RESERVED `reserved`).
  int BuildComponent(int kind, const A2LLayoutSlots& slots, std::int32_t data_type,
                     std::int32_t index_code, std::int32_t address_type);
  // Deletes the current typedef; with `report` appends 8552 and 8554 first.
  void DropTypedef(const char* name, bool report);
  // Stores the description of the accepted layout; false when memory ran out.
  bool StoreLayout(const char* name, const A2LLayoutSlots& slots, const Asap2RecordLayout& record);

  qvddapi::DDHandle base_typedefs_[kA2LBaseTypedefCount] = {
      qvddapi::kDDNoHandle, qvddapi::kDDNoHandle, qvddapi::kDDNoHandle, qvddapi::kDDNoHandle,
      qvddapi::kDDNoHandle, qvddapi::kDDNoHandle, qvddapi::kDDNoHandle, qvddapi::kDDNoHandle,
      qvddapi::kDDNoHandle, qvddapi::kDDNoHandle};
  std::vector<std::unique_ptr<QVCASAP2RecordLayout>> layouts_;
  // Layout name (the stored copy) to its index in layouts_, first one kept.
  std::unordered_map<std::string_view, int> by_name_;
  qvddapi::QVCDDTypedef current_typedef_;
  qvddapi::QVCDDTypedef current_component_;
  int reserved_built_ = 0;  // RESERVED components of the current typedef
};
