// The registry entries of the hierarchy handler: one per FUNCTION and one per
// GROUP of the MODULE being read, each owning copies of its texts and name
// lists (the parser's record and its lists live only during the callback).
#pragma once

#include <string>
#include <vector>

// One name list of a FUNCTION or GROUP. `present` is false when the keyword
// was absent (the record's list pointer was null).
struct QVCASAP2NameList {
  bool present = false;
  std::vector<std::string> names;
};

struct QVCASAP2FunctionEntry {
  std::string name;             // up to 255 bytes
  std::string long_identifier;  // up to 511 bytes
  QVCASAP2NameList def_characteristic;
  QVCASAP2NameList ref_characteristic;
  QVCASAP2NameList in_measurement;
  QVCASAP2NameList out_measurement;
  QVCASAP2NameList loc_measurement;
  QVCASAP2NameList sub_function;
};

struct QVCASAP2GroupEntry {
  std::string name;             // up to 255 bytes, cut at a character boundary
  std::string long_identifier;  // up to 511 bytes, cut at a character boundary
  QVCASAP2NameList ref_characteristic;
  QVCASAP2NameList ref_measurement;
  QVCASAP2NameList sub_group;      // the record's list at offset 20
  QVCASAP2NameList function_list;  // the record's list at offset 24
};
