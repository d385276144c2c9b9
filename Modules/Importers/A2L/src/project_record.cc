/*
 * Clears the shared project record's texts, and copies texts into fixed-size fields with
 * truncation.
 */
#include "src/project_record.h"

#include <cstring>

void QVCASAP2Project::Clear() {
  project_name[0] = '\0';
  module_name[0] = '\0';
  file_path[0] = '\0';
  file_name[0] = '\0';
  file_date[0] = '\0';
}

void SetText(char* field, std::size_t size, const char* text) {
  if (size == 0) return;
  // For example, with size 4 and text "abcdef", 3 bytes "abc" are copied and then terminated.
  const std::size_t length = text != nullptr ? strnlen(text, size - 1) : 0;
  if (length > 0) std::memcpy(field, text, length);
  field[length] = '\0';
}

QVCASAP2Project& ProjectRecord() {
  static QVCASAP2Project record;
  return record;
}
