// Terminal detection and colour.
#include "terminal.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace qvdd_cli {

// isatty returns 1 only when the stream's descriptor refers to a terminal.
bool IsTerminal(std::FILE* stream) { return isatty(fileno(stream)) == 1; }

bool ColourWanted(std::FILE* stream) {
  const char* no_colour = std::getenv("NO_COLOR");
  // NO_COLOR set to "" counts as unset.
  if (no_colour && *no_colour) return false;
  const char* term = std::getenv("TERM");
  if (term && std::strcmp(term, "dumb") == 0) return false;
  return IsTerminal(stream);
}

std::string Style::Paint(std::string_view text, const char* code) const {
  // For example, Paint("error:", sgr::kRed) gives "\033[31merror:\033[0m".
  if (!colour_) return std::string(text);
  std::string out = "\033[";
  out += code;
  out += 'm';
  out += text;
  out += "\033[0m";
  return out;
}

}  // namespace qvdd_cli
