// The state of one A2L import run, shared by the entry and the callbacks.
// One static object (RunState()) lives as long as the plug-in; Import resets
// its parts at the points the run order gives (import_run.cc). Only the thread
// that called Import touches it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "qvddapi/ddmsgstack.h"
#include "qvddapi/ddtypes.h"

// Message language codes of the parser library.
inline constexpr std::int32_t kLanguageEnglish = 1;
inline constexpr std::int32_t kLanguageGerman = 49;

struct A2LRunState {
  // Set by every error of the import; cleared before the parameters are read.
  bool failure = false;
  // Set by the error callbacks; decides the roll-back.
  bool parser_error = false;
  // Set by the PROJECT callback at its begin: a parse that delivered no
  // PROJECT made nothing and fails.
  bool project_seen = false;
  // Set when an error message met the message stack's capacity; the text and
  // line of that message are kept for message 8415.
  bool capacity = false;
  std::string saved_error_text;
  std::string saved_error_line;

  // The line the parser reported last (1-based), as number and decimal text.
  std::int32_t current_line = 0;
  char current_line_text[16] = "0";
  // Copy of the current line taken by the A2ML, HEADER, IF_DATA, MOD_PAR and
  // MOD_COMMON callbacks, read by the block pass at module end.
  std::int32_t last_block_line = 0;

  // 1 (English) or 49 (German), and the dictionary's LANG text.
  std::int32_t language = kLanguageEnglish;
  char lang[16] = "";

  // Distinct A2L files reported by the include callback, in order.
  std::vector<std::string> include_list;
  // Application and subsystems made by this Import, in creation order.
  std::vector<qvddapi::DDHandle> roll_back_list;

  // Policy for a MODULE whose name exists as a subsystem (default 1).
  std::int32_t mode = 1;

  void SetCurrentLine(std::int32_t line);
};

A2LRunState& RunState();

// The plug-in's message stack: every message of the A2L import goes here.
qvddapi::QVCDDMsgStack& PluginMessageStack();
