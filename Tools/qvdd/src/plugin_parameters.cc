// Building the importer's parameter records.
#include "plugin_parameters.h"

#include "qvwin32/text.h"

namespace qvdd_cli {

// `texts_` is a deque, and emplace_back on a deque never moves the strings already in it. The
// pointer returned here therefore stays valid as more parameters are added.
const char* PluginParameters::Keep(const char* name) { return texts_.emplace_back(name).c_str(); }

void PluginParameters::AddText(const char* name, const std::string& text) {
  QVPluginParameter p{};
  p.name = Keep(name);
  p.type = kQVPluginText8;
  p.length = static_cast<std::uint32_t>(text.size());
  // The record keeps only a raw pointer into the kept copy, so `records_` may reallocate without
  // invalidating it.
  p.value.pointer = texts_.emplace_back(text).c_str();
  records_.push_back(p);
}

void PluginParameters::AddText16(const char* name, const std::string& text) {
  QVPluginParameter p{};
  p.name = Keep(name);
  p.type = kQVPluginText16;
  const std::u16string& wide = wide_.emplace_back(QvToUtf16(text));
  // `length` counts bytes and not characters. For example, "abc" converts to 3 UTF-16 units, so
  // its length is 6.
  p.length = static_cast<std::uint32_t>(wide.size() * sizeof(char16_t));
  p.value.pointer = wide.c_str();
  records_.push_back(p);
}

void PluginParameters::AddNumber(const char* name, std::int32_t number, std::uint16_t type) {
  QVPluginParameter p{};
  p.name = Keep(name);
  p.type = type;
  p.length = sizeof number;
  p.value.pointer = nullptr;  // clears the whole field before the number goes in
  p.value.number = number;
  records_.push_back(p);
}

const char* PluginParameters::AddOutputBuffer(const char* name, std::uint32_t size) {
  QVPluginParameter p{};
  p.name = Keep(name);
  p.type = kQVPluginText8;
  p.length = size;
  // The caller reads the plug-in's output through the returned pointer. It is the same storage as
  // the record's value, filled with `size` zero bytes.
  std::string& buffer = texts_.emplace_back(size, '\0');
  p.value.pointer = buffer.data();
  records_.push_back(p);
  return buffer.data();
}

}  // namespace qvdd_cli
