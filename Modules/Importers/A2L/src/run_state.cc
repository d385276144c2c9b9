/*
 * Provides the function-local static run state and message stack, and keeps the current line as a
 * number and as text together.
 */
#include "src/run_state.h"

#include <charconv>

void A2LRunState::SetCurrentLine(std::int32_t line) {
  // to_chars may use all but the last byte, so the terminator always fits; an int32 needs at most
  // 11 characters.
  current_line = line;
  // Called for every keyword: a plain conversion, no formatting.
  const auto end =
      std::to_chars(current_line_text, current_line_text + sizeof current_line_text - 1, line).ptr;
  *end = '\0';
}

A2LRunState& RunState() {
  static A2LRunState state;
  return state;
}

qvddapi::QVCDDMsgStack& PluginMessageStack() {
  static qvddapi::QVCDDMsgStack stack(nullptr);
  return stack;
}
