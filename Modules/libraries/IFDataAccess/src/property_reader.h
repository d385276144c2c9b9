// The properties of one stored section, read one after the other through
// QVCIFDataAccessHelper: a required property ends the section's reader with
// its status, an optional one only skips its setter, a repeated one is read
// as "X", "X(#2)", "X(#3)" ... until one is missing or empty.
#pragma once

#include <cstdint>
#include <string>

#include "ifdataaccess/ifdata_access_helper.h"
#include "qvwin32/text.h"

class QvPropertyReader {
 public:
  QvPropertyReader(QVCIFDataAccessHelper& helper, IDDIFDataObjectGeneric* section)
      : helper_(helper), section_(section) {}

  // Reads a required property; false (status() then tells why) when it
  // cannot be read.
  bool Need(const wchar_t* name) {
    const long status = helper_.GetPropertyText(name, section_, value_);
    if (status < 0) status_ = status;
    return status >= 0;
  }
  // Reads an optional property; false when it cannot be read.
  bool Want(const wchar_t* name) { return helper_.GetPropertyText(name, section_, value_) >= 0; }
  // The status of the required property that failed.
  long status() const { return status_; }

  // The value just read, and its conversions.
  const std::wstring& Text() const { return value_; }
  std::string Narrow() const { return QvNarrow(value_); }
  LONG Long() { return helper_.TextToLong(value_); }
  int Int() { return helper_.TextToInt(value_); }
  std::uint8_t LowByte() { return static_cast<std::uint8_t>(helper_.TextToLong(value_)); }
  ULONG ULong(int base) { return helper_.TextToULong(value_, base); }
  LONG SignedLong(int base) { return helper_.TextToSignedLong(value_, base); }
  int IsSet() const { return helper_.TextIsSet(value_); }
  // Whether the whole value text contains `part` (with case).
  bool Contains(const wchar_t* part) const { return value_.find(part) != std::wstring::npos; }

  // Reads the repeated property `name` and calls add(converted value) per
  // entry: a present entry adds convert(*this); an empty one adds 0 and ends
  // the list; a missing one ends it.
  template <class Convert, class Add>
  void Repeated(const wchar_t* name, Convert convert, Add add) {
    for (int n = 0;; ++n) {
      const long status =
          helper_.GetPropertyText(helper_.AppendRepeatSuffix(name, n).c_str(), section_, value_);
      if (status < 0) return;
      if (status == 1) {
        add(0);
        return;
      }
      add(convert(*this));
    }
  }

 private:
  QVCIFDataAccessHelper& helper_;
  IDDIFDataObjectGeneric* section_;
  std::wstring value_;
  long status_ = 0;
};
