#include "src/parameters.h"

#include <strings.h>

#include <cstring>

#include "qvwin32/text.h"

namespace {

// The 8-bit text of a "file" record, up to its first zero.
std::string Text8(const QVPluginParameter& record) {
  const char* text = static_cast<const char*>(record.value.pointer);
  if (text == nullptr) return {};
  return std::string(text, strnlen(text, record.length));
}

// The UTF-16 text of a "file" record (whole characters, up to the first
// zero), as UTF-8.
std::string Text16(const QVPluginParameter& record) {
  const char* bytes = static_cast<const char*>(record.value.pointer);
  if (bytes == nullptr) return {};
  std::u16string text;
  text.reserve(record.length / 2);
  for (std::uint32_t i = 0; i + 1 < record.length; i += 2) {
    char16_t unit;
    std::memcpy(&unit, bytes + i, sizeof unit);  // the record need not be aligned
    if (unit == 0) break;
    text.push_back(unit);
  }
  return QvFromUtf16(text);
}

}  // namespace

A2LParameterResult ReadImportParameters(int count, const QVPluginParameter* parameters,
                                        A2LImportParameters* out) {
  if (count < 1 || parameters == nullptr) return A2LParameterResult::kNoParameters;
  for (int i = 0; i < count; ++i) {
    const QVPluginParameter& record = parameters[i];
    if (record.name == nullptr) continue;
    if (strcasecmp(record.name, "file") == 0) {
      if (record.type == kQVPluginText8)
        out->file = Text8(record);
      else if (record.type == kQVPluginText16)
        out->file = Text16(record);
      else
        return A2LParameterResult::kBadFileType;
      out->has_file = true;
    } else if (strcasecmp(record.name, "mode") == 0) {
      out->mode = record.value.number;
    }
  }
  return out->has_file ? A2LParameterResult::kOk : A2LParameterResult::kNoFile;
}
