// The conversion tables of the MODULE being read: one QVCASAP2CompuTab per
// recorded COMPU_TAB, COMPU_VTAB or COMPU_VTAB_RANGE, kept by the table
// registry QVCASAP2CompuTabs until the scalings handler's ClearModuleData
// empties it. The module-end table step (QVCASAP2Scalings::
// WriteConversionTables) attaches them to the scalings that reference them.
//
// The three table keywords share one namespace. When several tables bear one
// name the last one recorded is the one found (FindTable).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Handlers/heap_copy.h"
#include "asap2/asap2_records.h"

class QVCASAP2CompuTab {
 public:
  enum Kind : std::int32_t { kCompuTab = 0, kCompuVtab = 1, kCompuVtabRange = 2, kEmpty = 3 };

  QVCASAP2CompuTab() = default;
  virtual ~QVCASAP2CompuTab() = default;
  QVCASAP2CompuTab(QVCASAP2CompuTab&&) = default;
  QVCASAP2CompuTab& operator=(QVCASAP2CompuTab&&) = default;

  // Each fills the table from a parser record with `count` nodes (the
  // number the callback counted) and returns 0, or 1 with the table empty
  // when memory runs out or, for the two verbal kinds, when there is no node.
  // A COMPU_TAB without pairs is filled with count 0.
  int FromCompuTab(const Asap2CompuTab& record, std::int32_t count);
  int FromCompuVtab(const Asap2CompuTab& record, std::int32_t count);
  int FromCompuVtabRange(const char* name, const char* long_identifier, std::int32_t declared_count,
                         const Asap2DefaultValue* default_value, const Asap2VtabRangeTriple* first,
                         std::int32_t count);

  // Back to the empty state: no texts or values, count 0, kind kEmpty.
  void Reset();

  const char* Name() const { return name_.get(); }
  // The DEFAULT_VALUE text (" " for an empty one) or the DEFAULT_VALUE_NUMERIC
  // number as text; null when the table has no default.
  const char* DefaultValue() const { return default_value_.get(); }
  Kind GetKind() const { return kind_; }
  // Pairs or triples delivered (not the number declared in the file).
  std::int32_t Count() const { return count_; }
  // COMPU_TAB: InVal, OutVal per pair; COMPU_VTAB: InVal per pair;
  // COMPU_VTAB_RANGE: InValMin, InValMax per triple.
  const double* Values() const { return values_.get(); }
  // The OutVal text of pair or triple `index` of a verbal table; null for a
  // COMPU_TAB or an index out of range.
  const char* Text(std::int32_t index) const;

 private:
  int Finish(const char* name, std::size_t name_length, const Asap2DefaultValue* default_value,
             Kind kind, std::int32_t count);
  int CopyDefaultValue(const Asap2DefaultValue* default_value);
  int AddText(const char* text, std::size_t length);

  A2LHeapPtr<char> name_;
  A2LHeapPtr<char> default_value_;
  Kind kind_ = kEmpty;
  std::int32_t count_ = 0;
  A2LHeapPtr<double> values_;
  std::vector<A2LHeapPtr<char>> texts_;
};

class QVCASAP2CompuTabs {
 public:
  QVCASAP2CompuTabs() = default;
  virtual ~QVCASAP2CompuTabs() = default;
  QVCASAP2CompuTabs(const QVCASAP2CompuTabs&) = delete;
  QVCASAP2CompuTabs& operator=(const QVCASAP2CompuTabs&) = delete;

  // Takes over `tab` (left empty) and records it after the others. Returns
  // 0, or 1 when memory runs out (nothing recorded). *replaced, when given,
  // receives the table of the same name recorded before, or null.
  int AddTable(QVCASAP2CompuTab& tab, const QVCASAP2CompuTab** replaced = nullptr);
  int GetTableCount() const { return static_cast<int>(tables_.size()); }
  // The table at `index` in recording order; null when out of range.
  const QVCASAP2CompuTab* GetTable(int index) const;
  // The table recorded last under `name` (byte for byte); null when none.
  const QVCASAP2CompuTab* FindTable(const char* name) const;
  // Forgets every table.
  void Clear();

 private:
  std::vector<QVCASAP2CompuTab> tables_;
  // Name -> index of the last table of that name. The keys view the tables'
  // own name blocks, which stay in place when the vector grows.
  std::unordered_map<std::string_view, int> by_name_;
};

// The plug-in's table registry (lives as long as the library).
QVCASAP2CompuTabs& CompuTabs();
