#include "src/run_state.h"

#include <cstdio>

void A2LRunState::SetCurrentLine(std::int32_t line) {
  current_line = line;
  std::snprintf(current_line_text, sizeof current_line_text, "%d", line);
}

A2LRunState& RunState() {
  static A2LRunState state;
  return state;
}

qvddapi::QVCDDMsgStack& PluginMessageStack() {
  static qvddapi::QVCDDMsgStack stack(nullptr);
  return stack;
}
