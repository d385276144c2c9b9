/*
 * Turns each parser diagnostic into a message carrying its text (empty when null) and line number.
 * Errors go through ReportFailure, warnings are reported as warnings, and anything else becomes a
 * detail note whose line text ends in " (?)". The callback always returns true, so the parse
 * continues.
 */
#include <cstdio>
#include <string>

#include "src/callbacks.h"
#include "src/messages.h"
#include "src/run_state.h"

using namespace qvddapi;

bool OnParserError(const DBCErrorRecord* record) {
  const char* text = record->text ? record->text : "";
  // 24 bytes hold any int (at most 11 characters) plus " (?)" and the terminating zero.
  char line[24];
  switch (record->severity) {
    case kDBCSeverityError:
      std::snprintf(line, sizeof line, "%d", record->line);
      ReportFailure(DDMsgError, dbcmsg::kParserError, text, line);
      break;
    case kDBCSeverityWarning:
      std::snprintf(line, sizeof line, "%d", record->line);
      Report(DDMsgWarning, dbcmsg::kParserWarning, text, line);
      break;
    default:
      // Unclassified diagnostics (the parser's notes) are detail notes.
      std::snprintf(line, sizeof line, "%d (?)", record->line);
      Report(DDMsgDetail, dbcmsg::kParserError, text, line);
      break;
  }
  return true;
}
