// The text form of an object's properties in the dictionary file: one JSON
// array per object, one entry per value,
//
//   [[name_id, index, type, value], ...]
//
// so that a save writes one row per object and SQL readers can still list
// the properties with json_each. Values by type: texts as JSON strings (bytes
// above 0x7F as they are), integers and handles as numbers, doubles as the
// shortest text that reads back to the same bits ("NaN", "Infinity" and
// "-Infinity" as strings), byte vectors as a string of hex digits, text
// lists as an array of strings, arrays as [rows, cols, values row by row].
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "store.h"

namespace qvdd {

// Appends one entry (with a leading comma unless `out` holds only "[").
void AppendPropertyJson(std::string* out, std::int64_t name_id, const Prop& p, const Store& s);

// One value read back; `bytes` holds pooled types in the store's form.
struct DecodedProp {
  std::int64_t name_id = 0;
  std::uint32_t index = 0;
  PType type = PType::None;
  std::int64_t i = 0;
  double d = 0;
  std::string_view bytes;
};

// Reads the text of one object's properties and calls `sink(const
// DecodedProp&)` for each value. False when the text is not of this form
// (the file is damaged).
class PropertyJsonReader {
 public:
  template <typename Sink>
  bool Read(std::string_view text, Sink&& sink) {
    text_ = text;
    at_ = 0;
    if (!Accept('[')) return false;
    if (Accept(']')) return AtEnd();
    do {
      DecodedProp p;
      if (!ReadEntry(&p)) return false;
      sink(static_cast<const DecodedProp&>(p));
    } while (Accept(','));
    return Accept(']') && AtEnd();
  }

 private:
  bool ReadEntry(DecodedProp* p);
  bool ReadValue(DecodedProp* p);
  // A number of type T (std::from_chars' syntax) after white space.
  template <typename T>
  bool ReadNumber(T* out);
  bool ReadInteger(std::int64_t* out);
  bool ReadDouble(double* out);
  // Reads a JSON string and appends its bytes to `out`.
  bool ReadString(std::string* out);
  bool ReadEscape(std::string* out);
  bool ReadHex(std::string* out);
  bool ReadTextList(std::string* out);
  bool ReadArray(std::string* out);
  // Skips white space; consumes `c` when it comes next.
  bool Accept(char c);
  bool AtEnd();
  void SkipSpace();

  std::string_view text_;
  std::size_t at_ = 0;
  std::string scratch_;
};

}  // namespace qvdd
