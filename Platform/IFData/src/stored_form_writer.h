// The writer of the stored IF_DATA form (docs/ifdata-stored-form.md): makes
// sections and SOURCE entries below one IF_DATA object and writes their text
// properties. It remembers the first failure; after it every call does nothing,
// so a model's writer can go on without testing each step.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "qvddapi/qvddapi.h"

namespace qvifdata {

class StoredFormWriter {
 public:
  bool Failed() const { return status_ != qvddapi::DD_OK; }
  qvddapi::DDStatus Status() const { return status_; }
  // What failed: "section RASTER(#2)" or "TP_Blob->CCPVersion".
  const std::string& FailedItem() const { return failed_item_; }
  // True when the failure was a creation (else a property write).
  bool FailedCreating() const { return failed_creating_; }

  // A child section `keyword` (index > 0: with the repeat suffix of index).
  template <class Parent>
  qvddapi::QVCDDIFDataSection Section(Parent& parent, const char* keyword, int index = 0) {
    if (Failed()) return qvddapi::QVCDDIFDataSection();
    const std::string name = RepeatName(keyword, index);
    qvddapi::DDStatus st = qvddapi::DD_OK;
    qvddapi::QVCDDIFDataSection section = parent.AddSection(name.c_str(), &st, 0);
    Created(st, name);
    return section;
  }
  // SOURCE entry number `index` with its rate and the stored code of `unit`.
  qvddapi::QVCDDSourceBlob Source(qvddapi::QVCDDIFData& if_data, int index, double rate, int unit);

  void Text(qvddapi::QVCDDObject& object, const char* property, const char* value);
  void Dec(qvddapi::QVCDDObject& object, const char* property, std::int64_t value);
  void Hex(qvddapi::QVCDDObject& object, const char* property, std::uint32_t value);
  // Written only when set, with `keyword` as its value.
  void Flag(qvddapi::QVCDDObject& object, const char* property, bool set, const char* keyword);
  // One property per element: property, property(#2), ...
  template <class T>
  void DecList(qvddapi::QVCDDObject& object, const char* property, const std::vector<T>& values) {
    for (std::size_t i = 0; i < values.size(); ++i)
      Dec(object, RepeatName(property, static_cast<int>(i)).c_str(), values[i]);
  }
  void HexList(qvddapi::QVCDDObject& object, const char* property,
               const std::vector<std::uint32_t>& values);

  // `base` for index 0, else `base` + "(#" + (index + 1) + ")".
  static std::string RepeatName(const char* base, int index);

 private:
  void Created(qvddapi::DDStatus st, const std::string& name);
  void Wrote(qvddapi::DDStatus st, qvddapi::QVCDDObject& object, const char* property);

  qvddapi::DDStatus status_ = qvddapi::DD_OK;
  std::string failed_item_;
  bool failed_creating_ = false;
};

// The code a SOURCE entry stores for scaling unit `unit`: the readers map it
// back to `unit` (1000 for a unit they have no code for).
std::int32_t StoredScalingUnitCode(int unit);

}  // namespace qvifdata
