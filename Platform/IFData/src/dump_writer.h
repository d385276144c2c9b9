// DumpWriter: the line-by-line layout of the canonical IF_DATA text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ifdata {

class DumpWriter {
 public:
  explicit DumpWriter(std::string& out) : out_(out) {}

  // "/begin NAME" on a line of its own; what follows is indented.
  void Begin(std::string_view name) {
    Line("/begin " + std::string(name));
    ++depth_;
  }
  void End(std::string_view name) {
    --depth_;
    Line("/end " + std::string(name));
  }
  void Line(const std::string& text) { out_.append(2 * depth_, ' ').append(text).push_back('\n'); }
  // "TAG value" lines.
  void Tag(std::string_view tag, const std::string& value) { Line(std::string(tag) + " " + value); }

  // A string with its quotes, " and \ escaped.
  static std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
      if (c == '"' || c == '\\') out += '\\';
      out += c;
    }
    return out + "\"";
  }
  static std::string Hex(std::uint32_t value) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string digits;
    do {
      digits.insert(digits.begin(), kDigits[value & 0xF]);
      value >>= 4;
    } while (value != 0);
    return "0x" + digits;
  }
  static std::string Dec(std::int64_t value) { return std::to_string(value); }
  // A comment line naming the descriptor; line breaks in it become blanks.
  void Comment(const std::string& text) {
    std::string flat = text;
    for (char& c : flat) {
      if (c == '\n' || c == '\r') c = ' ';
    }
    Line("// " + flat);
  }

 private:
  std::string& out_;
  int depth_ = 0;
};

}  // namespace ifdata
