// Whether an output stream is a terminal, and colour for it. Colour is used
// only on a terminal, never when NO_COLOR is set (to anything but "") or
// TERM is "dumb".
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace qvdd_cli {

bool IsTerminal(std::FILE* stream);

// True when output to `stream` may carry colour.
bool ColourWanted(std::FILE* stream);

// SGR codes used by the program.
namespace sgr {
inline constexpr const char* kBold = "1";
inline constexpr const char* kDim = "2";
inline constexpr const char* kRed = "31";
inline constexpr const char* kGreen = "32";
inline constexpr const char* kYellow = "33";
inline constexpr const char* kCyan = "36";
}  // namespace sgr

class Style {
 public:
  explicit Style(bool colour = false) : colour_(colour) {}
  // `text` wrapped in the SGR sequence `code` and a reset, or unchanged.
  std::string Paint(std::string_view text, const char* code) const;
  bool colour() const { return colour_; }

 private:
  bool colour_;
};

}  // namespace qvdd_cli
