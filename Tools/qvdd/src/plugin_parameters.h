// The parameter records that the host hands to an importer's entry. The
// list owns the names, texts and buffers the records point to, so they stay
// valid for as long as the list lives.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "plugin/plugin_parameter.h"

namespace qvdd_cli {

class PluginParameters {
 public:
  // An 8-bit text (UTF-8); `length` is its size in bytes without a zero.
  void AddText(const char* name, const std::string& text);
  // The same text converted to UTF-16; `length` is its size in bytes
  // without a terminating zero (the buffer holds one).
  void AddText16(const char* name, const std::string& text);
  // A 32-bit number held in the value field itself.
  void AddNumber(const char* name, std::int32_t number, std::uint16_t type = kQVPluginText8);
  // An 8-bit text buffer of `size` bytes that the plug-in may fill (zeroed).
  // Returns the buffer.
  const char* AddOutputBuffer(const char* name, std::uint32_t size);

  int count() const { return static_cast<int>(records_.size()); }
  const QVPluginParameter* data() const { return records_.data(); }

 private:
  const char* Keep(const char* name);

  std::vector<QVPluginParameter> records_;
  std::deque<std::string> texts_;    // names and 8-bit values (stable addresses)
  std::deque<std::u16string> wide_;  // UTF-16 values
};

}  // namespace qvdd_cli
