/*
 * Parser helper members that forward to the free lookup and version functions and reset the
 * helper's bound dictionary objects between runs.
 */
#include "src/parser_helper.h"

#include "src/file_version.h"
#include "src/find_child.h"

using namespace qvddapi;

QVCASAP2ParserHelper::~QVCASAP2ParserHelper() = default;

void QVCASAP2ParserHelper::SetMessageStack(const QVCDDMsgStack& stack) {
  QVCASAP2Generic::SetMessageStack(stack);
}

DDHandle QVCASAP2ParserHelper::FindChildByName(const QVCDDObject& parent, const char* name,
                                               QVCDDObject& out) {
  // The free function binds child_walker_, not out; out is set only on a match, so it stays
  // unchanged when nothing is found.
  const DDHandle found = ::FindChildByName(parent, name, child_walker_);
  if (found != kDDNoHandle) out.SetHandle(found);
  return found;
}

int QVCASAP2ParserHelper::GetFileVersion(const char* file, char* out) {
  return ::GetFileVersion(file, out);
}

void QVCASAP2ParserHelper::ClearModuleData() {
  QVCASAP2Generic::ClearModuleData();
  child_walker_.SetHandle(kDDNoHandle);
  scratch_variable_.SetHandle(kDDNoHandle);
  scratch_if_data_.SetHandle(kDDNoHandle);
  scratch_typedef_.SetHandle(kDDNoHandle);
  scratch_object2_.SetHandle(kDDNoHandle);
}
