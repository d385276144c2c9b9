/*
 * Turns the host's parameter records into run state: the two text readers decode 8-bit or
 * little-endian UTF-16 values, and ReadParameters matches each record's name without regard to
 * case and hands it to the reader for "file" or "ApplicationName".
 */
#include "src/parameters.h"

#include <strings.h>

#include <cstring>

#include "qvwin32/text.h"
#include "src/messages.h"

std::string ParameterText8(const QVPluginParameter& parameter) {
  const char* text = static_cast<const char*>(parameter.value.pointer);
  if (text == nullptr) return std::string();
  // The scan never passes `length` bytes, so a value with no zero byte is taken whole; length 6
  // holding "ab\0cd\0" gives "ab".
  const void* zero = std::memchr(text, 0, parameter.length);
  std::size_t length = zero ? static_cast<const char*>(zero) - text : parameter.length;
  return std::string(text, length);
}

std::string ParameterText16(const QVPluginParameter& parameter) {
  const unsigned char* bytes = static_cast<const unsigned char*>(parameter.value.pointer);
  if (bytes == nullptr) return std::string();
  // The host's buffer need not be aligned for char16_t: read it byte-wise.
  std::u16string text;
  // An odd length drops its last byte: length 5 reads two characters.
  std::size_t characters = parameter.length / 2;
  text.reserve(characters);
  for (std::size_t i = 0; i < characters; ++i) {
    // Low byte first: the bytes 0x41, 0x00 give 'A'.
    char16_t c = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    if (c == 0) break;
    text.push_back(c);
  }
  return QvFromUtf16(text);
}

namespace {

bool ReadFile(const QVPluginParameter& parameter, DBCRunState& state) {
  if (parameter.type == kQVPluginText8) {
    state.path = ParameterText8(parameter);
  } else if (parameter.type == kQVPluginText16) {
    state.path = ParameterText16(parameter);
  } else {
    ReportFailure(qvddapi::DDMsgError, dbcmsg::kParameterType);
    return false;
  }
  return true;
}

bool ReadApplicationName(const QVPluginParameter& parameter, DBCRunState& state) {
  if (parameter.type == kQVPluginText8) {
    // An empty or null buffer leaves the state's buffer and size as they were.
    if (parameter.length != 0 && parameter.value.pointer != nullptr) {
      // The host hands the buffer in as a value; it is ours to write for the
      // duration of the call.
      state.application_name_buffer =
          static_cast<char*>(const_cast<void*>(parameter.value.pointer));
      state.application_name_size = parameter.length;
    }
    return true;
  }
  // A UTF-16 buffer is accepted, but nothing is recorded, so no name is written back into it.
  if (parameter.type == kQVPluginText16) return true;
  // Though only informational, this still sets the failure flag.
  ReportFailure(qvddapi::DDMsgInfo, dbcmsg::kParameterType);
  return false;
}

}  // namespace

bool ReadParameters(int count, const QVPluginParameter* parameters, DBCRunState& state,
                    bool* file_found) {
  *file_found = false;
  for (int i = 0; i < count; ++i) {
    const QVPluginParameter& parameter = parameters[i];
    // Records without a name are skipped, not reported.
    if (parameter.name == nullptr) continue;
    if (strcasecmp(parameter.name, "file") == 0) {
      // The first unreadable "file" record ends the loop; the records after it are not read.
      if (!ReadFile(parameter, state)) return false;
      *file_found = true;
    } else if (strcasecmp(parameter.name, "ApplicationName") == 0) {
      if (!ReadApplicationName(parameter, state)) return false;
    }
    // "parent", "root", "stylesheet" and any other name: not used.
  }
  return true;
}
