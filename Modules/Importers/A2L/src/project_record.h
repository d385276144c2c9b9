// QVCASAP2Project: the names of the import that several callbacks share. One
// static instance (ProjectRecord()); its texts are cleared at the start of
// every Import. Every field is a fixed-size, always zero-terminated text;
// writers cut what does not fit (SetText).
#pragma once

#include <cstddef>

class QVCASAP2Project {
 public:
  virtual ~QVCASAP2Project() = default;

  void Clear();

  char project_name[256] = {};  // the A2L file's name, set at PROJECT begin
  char module_name[256] = {};   // the current MODULE's name as written in the file
  char file_path[2048] = {};    // full path of the A2L file
  char file_name[256] = {};     // name part of the path
  char file_date[256] = {};     // modification time "%Y-%m-%d %H:%M:%S"
};

// Copies `text` (null: empty) into the field `field` of `size` bytes, cut
// to size - 1 bytes and zero-terminated.
void SetText(char* field, std::size_t size, const char* text);
template <std::size_t N>
void SetText(char (&field)[N], const char* text) {
  SetText(field, N, text);
}

QVCASAP2Project& ProjectRecord();
