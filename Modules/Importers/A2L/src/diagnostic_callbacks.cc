/*
 * Parser callbacks for diagnostics and bookkeeping, all working through the shared run state and
 * the plug-in message stack. OnLineInfo keeps the current line, which OnA2ml records and warnings
 * and errors cite through current_line_text. Both error callbacks set failure and parser_error and
 * return 1, while the others return 0 (OnInclude also returns 1 when the current directory is
 * unknown). OnInclude collects the paths of .A2L include files into include_list, without
 * duplicates.
 */
#include "src/diagnostic_callbacks.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "src/file_location.h"
#include "src/run_state.h"

using namespace qvddapi;

namespace {

enum : std::uint16_t {
  kDetailedError = 8401,
  kParserMessage = 8411,
  kUnitIgnored = 8420,
  kWarning209 = 8594,
};

// Parser warning 209 gets its own message, without the line text.
constexpr std::int32_t kWarningCode209 = 209;
constexpr std::size_t kErrorTextSize = 1024;
constexpr std::size_t kIncludePathLength = 2047;
constexpr std::size_t kIncludeCompareLength = 260;

// The text without one trailing line feed (null: empty).
std::string WithoutLineFeed(const char* text) {
  // A null text becomes empty.
  std::string copy = text != nullptr ? text : "";
  if (!copy.empty() && copy.back() == '\n') copy.pop_back();
  return copy;
}

// True when the text after the last '.' begins with "A2L" in any case.
bool HasA2LExtension(const std::string& path) {
  const std::size_t dot = path.find_last_of('.');
  // Only three characters are compared, case-insensitively, so ".a2l" and ".A2Lx" both match.
  return dot != std::string::npos && strncasecmp(path.c_str() + dot + 1, "A2L", 3) == 0;
}

// Only the first 260 characters are compared, case-insensitively, so paths equal that far count as
// the same entry.
bool IsListed(const std::vector<std::string>& list, const std::string& path) {
  for (const std::string& entry : list)
    if (strncasecmp(entry.c_str(), path.c_str(), kIncludeCompareLength) == 0) return true;
  return false;
}

}  // namespace

int OnLineInfo(const std::int32_t* line) {
  // Stores the line one higher than given, e.g. 41 becomes 42.
  if (line != nullptr) RunState().SetCurrentLine(*line + 1);
  return 0;
}

int OnWarning(std::int32_t code, const char* text) {
  const std::string message = WithoutLineFeed(text);
  if (code == kWarningCode209)
    PluginMessageStack().Append(DDMsgWarning, kWarning209, message.c_str());
  else
    PluginMessageStack().Append(DDMsgWarning, kParserMessage, message.c_str(),
                                RunState().current_line_text);
  return 0;
}

int OnError(std::int32_t /*unused*/, const char* text) {
  A2LRunState& state = RunState();
  const std::string message = WithoutLineFeed(text);
  PluginMessageStack().Append(DDMsgError, kParserMessage, message.c_str(), state.current_line_text);
  state.failure = true;
  state.parser_error = true;
  return 1;
}

void FormatDetailedError(std::int32_t language, const char* file, std::int32_t line,
                         const char* token, const char* message, char* out, std::size_t size) {
  const bool german = language == kLanguageGerman;
  const char* line_label = german ? "Zeile" : "line";
  const char* token_label = german ? "Symbol" : "token";
  if (file == nullptr) file = "";
  if (message == nullptr) message = "";
  if (token == nullptr || token[0] == '\0')
    std::snprintf(out, size, "'%s', %s %d : %s", file, line_label, line, message);
  else if (std::strcmp(message, "error: syntax") == 0)
    std::snprintf(out, size, "'%s', %s %d, %s '%s'", file, line_label, line, token_label, token);
  else
    std::snprintf(out, size, "'%s', %s %d, %s '%s' : %s", file, line_label, line, token_label,
                  token, message);
}

int OnErrorDetailed(std::int32_t /*unused*/, const char* file, std::int32_t line, const char* token,
                    const char* message) {
  A2LRunState& state = RunState();
  char text[kErrorTextSize];
  FormatDetailedError(state.language, file, line, token, message, text, sizeof text);
  // current_line_text is overwritten with this error's line number, which the message cites.
  std::snprintf(state.current_line_text, sizeof state.current_line_text, "%d", line);
  // When the stack is full, the text and line are kept in the run state and capacity is set.
  if (PluginMessageStack().Append(DDMsgError, kDetailedError, text, state.current_line_text) ==
      kDDMsgStackFull) {
    state.capacity = true;
    state.saved_error_text = text;
    state.saved_error_line = state.current_line_text;
  }
  state.failure = true;
  state.parser_error = true;
  return 1;
}

int OnInclude(const char* path) {
  if (path == nullptr) return 0;
  std::string full;
  // A path with a slash or backslash is used as given; otherwise it is placed under the current
  // directory.
  if (std::strpbrk(path, "\\/") != nullptr) {
    full = path;
  } else {
    if (!CurrentDirectory(&full)) return 1;
    full += "/";
    full += path;
  }
  // Truncated to 2047 characters before the extension check.
  if (full.size() > kIncludePathLength) full.resize(kIncludePathLength);
  // Includes without an A2L extension are ignored.
  if (!HasA2LExtension(full)) return 0;
  std::vector<std::string>& list = RunState().include_list;
  if (!IsListed(list, full)) list.push_back(full);
  return 0;
}

int OnA2ml(const char* /*text*/) {
  // Remembers the line on which the A2ML block was reported.
  RunState().last_block_line = RunState().current_line;
  return 0;
}

// Each UNIT record only adds a warning.
int OnUnit(const Asap2NamedBlock* /*record*/) {
  PluginMessageStack().Append(DDMsgWarning, kUnitIgnored, "UNIT");
  return 0;
}

// These keywords are accepted without effect.
int OnFrame(const Asap2NamedBlock* /*record*/) { return 0; }
int OnUserRights(const Asap2NamedBlock* /*record*/) { return 0; }
int OnVariantCoding(const Asap2NamedBlock* /*record*/) { return 0; }
