/*
 * Both objects are function-local statics, made on first use and shared by every call.
 */
#include "src/run_state.h"

void DBCRunState::Reset() { *this = DBCRunState(); }

DBCRunState& RunState() {
  static DBCRunState state;
  return state;
}

qvddapi::QVCDDMsgStack& PluginMessageStack() {
  static qvddapi::QVCDDMsgStack stack(nullptr);
  return stack;
}

void Report(qvddapi::DDMsgType type, std::uint16_t number, const char* text1, const char* text2) {
  (void)PluginMessageStack().Append(type, number, text1, text2);
}

void ReportFailure(qvddapi::DDMsgType type, std::uint16_t number, const char* text1,
                   const char* text2) {
  // The flag is set before appending, since Report ignores the stack's result.
  RunState().failure = true;
  Report(type, number, text1, text2);
}
