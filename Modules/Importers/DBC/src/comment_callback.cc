// Comments become descriptions and annotations of the database (the
// application), a node (its variable group), a message or a signal (their
// variables).
#include "src/callbacks.h"
#include "src/messages.h"
#include "src/run_state.h"

using namespace qvddapi;

namespace {

// Adds an annotation to the variable with author "DBC", the given title and the comment as text.
void Annotate(QVCDDVariable& variable, const char* title, const char* text) {
  DDStatus status = DD_OK;
  QVCDDAnnotation annotation = variable.AddAnnotation(&status);
  (void)annotation.SetAuthor("DBC");
  (void)annotation.SetTitle(title);
  (void)annotation.SetText(text);
}

// The database comment becomes an application-info annotation and also the application
// description. When the annotation cannot be created, a warning is reported and the description is
// not set either.
void CommentDatabase(DBCRunState& state, const char* text) {
  DDStatus status = DD_OK;
  QVCDDAnnotation annotation = state.application.CreateApplicationInfoAnnotation(&status);
  if (!annotation.IsValid()) {
    Report(DDMsgWarning, dbcmsg::kNotCreated, "ApplicationInfoAnnotation");
    return;
  }
  (void)annotation.SetAuthor("DBC");
  (void)annotation.SetTitle("DBC Database");
  (void)annotation.SetText(text);
  (void)state.application.SetApplicationInfoDescription(text);
}

void CommentNode(DBCRunState& state, const char* node, const char* text) {
  // Only nodes that transmit a message have a variable group.
  QVCDDVariableGroup group(state.variables_root.GetChildByPath(node, 1).GetHandle());
  if (!group.IsValid()) return;
  // GroupInfo is created first and then its description is set; a failure at either step is
  // reported as a warning and ends the comment.
  if (group.CreateGroupInfo() != DD_OK) {
    Report(DDMsgWarning, dbcmsg::kNotCreated, "VariableGroupNode->GroupInfo");
    return;
  }
  if (group.SetGroupInfoDescription(text) != DD_OK)
    Report(DDMsgWarning, dbcmsg::kSettingFailed, "VariableGroupNode->GroupInfoDescription");
}

// The variable of a created message; invalid when the message was not
// created (or its variable is gone). Returns false when it is not in the table.
bool FindMessage(const DBCRunState& state, std::uint32_t identifier, QVCDDVariable* variable) {
  // An identifier missing from the table gives false; one that is present yields its variable even
  // if that variable is invalid.
  auto it = state.message_table.find(identifier);
  if (it == state.message_table.end()) return false;
  *variable = QVCDDVariable(it->second);
  return true;
}

// A comment on a message missing from the table is ignored without a message; a listed message
// without a valid variable gets a warning.
void CommentMessage(DBCRunState& state, std::uint32_t identifier, const char* text) {
  QVCDDVariable variable;
  if (!FindMessage(state, identifier, &variable)) return;
  if (!variable.IsValid()) {
    Report(DDMsgWarning, dbcmsg::kNotCreated, "VariableAnnotation (BO)");
    return;
  }
  Annotate(variable, "DBC Message", text);
  (void)variable.SetDescription(text);
}

void CommentSignal(DBCRunState& state, std::uint32_t identifier, const char* signal,
                   const char* text) {
  // Skipped signals are matched by name alone, so a skipped name is ignored under every message.
  // The signal's variable is then looked up among the message's Components.
  if (state.skipped_signals.count(signal) != 0) return;
  QVCDDVariable message;
  if (!FindMessage(state, identifier, &message) || !message.IsValid()) return;
  QVCDDObject components = message.GetChildByPath("Components", 1);
  if (!components.IsValid()) return;
  QVCDDVariable variable(components.GetChildByPath(signal, 1).GetHandle());
  if (!variable.IsValid()) {
    Report(DDMsgWarning, dbcmsg::kNotCreated, "VariableAnnotation (SG)");
    return;
  }
  (void)variable.SetDescription(text);
  Annotate(variable, "DBC Signal", text);
}

}  // namespace

// Every comment kind, including unknown ones, returns true, so comments never stop the parse.
bool OnComment(const DBCCommentRecord* record) {
  DBCRunState& state = RunState();
  switch (record->kind) {
    case kDBCObjectDatabase:
      CommentDatabase(state, record->text);
      break;
    case kDBCObjectNode:
      CommentNode(state, record->nodeName, record->text);
      break;
    case kDBCObjectMessage:
      CommentMessage(state, record->messageIdentifier, record->text);
      break;
    case kDBCObjectSignal:
      CommentSignal(state, record->messageIdentifier, record->signalName, record->text);
      break;
    default:
      break;
  }
  return true;
}
