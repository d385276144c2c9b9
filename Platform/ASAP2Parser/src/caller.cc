// The calls of a parse, made on the calling thread.
#include "caller.h"

#include <string>

#include "parser.h"
#include "session.h"

namespace asap2 {

int Caller::LineInfo(int32_t line) {
  if (!cb_.lineinfo) return 0;
  int32_t zero_based = line > 0 ? line - 1 : 0;
  return cb_.lineinfo(&zero_based);
}

// Sets what get_aml_tree returns and remembers the arena number, so shown_tree() can tell which
// A2ML arena the tree shown to callbacks lives in.
void Caller::ShowAmlTree(const Asap2AmlNode* tree, size_t arena) {
  session_.aml_tree = tree;
  shown_tree_ = arena;
}

// Searches the open files from the oldest onward and returns the first one with exactly this path.
// Files not read as UTF-8 are skipped, so they give false.
bool Caller::SourceText(std::string_view path, std::string_view* text) const {
  for (const Source* src : open_) {
    if (src->path != path || src->enc != Encoding::kUtf8) continue;
    *text = src->bytes;
    return true;
  }
  return false;
}

// A callback that asks to stop ends the parse before any later callback, the
// record's own after a line callback that asked to stop included.
int RecordCall::Make(const Call& call, Caller& caller) {
  const auto& c = static_cast<const RecordCall&>(call);
  if (caller.LineInfo(c.line) != 0) return 1;
  // invoke casts the erased callback back to its real type and passes it the record. The
  // callback's return value is the stop request.
  return c.invoke(c.cb, c.record);
}

int WarningCall::Make(const Call& call, Caller& caller) {
  const auto& c = static_cast<const WarningCall&>(call);
  if (caller.LineInfo(c.line) != 0) return 1;
  // The warning callback's return value is passed on, so a warning callback can also end the
  // parse.
  return caller.cb().warning(c.code, c.text);
}

// Always returns 0, because the parse ends with this error whatever the callbacks return.
int ErrorCall::Make(const Call& call, Caller& caller) {
  const auto& c = static_cast<const ErrorCall&>(call);
  if (caller.cb().error_detailed)
    (void)caller.cb().error_detailed(0, c.file, c.line, c.token, c.message);
  else if (caller.cb().error)
    (void)caller.cb().error(0, c.text);
  return 0;
}

int IncludeCall::Make(const Call& call, Caller& caller) {
  // The include callback's return value is the stop request.
  return caller.cb().include(static_cast<const IncludeCall&>(call).path);
}

int VersionCall::Make(const Call& call, Caller& caller) {
  const auto& c = static_cast<const VersionCall&>(call);
  return caller.cb().version(c.version, c.upgrade);
}

int A2mlCall::Make(const Call& call, Caller& caller) {
  const auto& c = static_cast<const A2mlCall&>(call);
  if (caller.LineInfo(c.line) != 0) return 1;
  return caller.cb().a2ml(c.text);
}

int OpenedCall::Make(const Call& call, Caller& caller) {
  // Opened and Closed keep open_ as a stack, so a ClosedCall always removes the newest file. A
  // ClosedCall with nothing open does nothing.
  caller.Opened(static_cast<const OpenedCall&>(call).source);
  return 0;
}

int ClosedCall::Make(const Call& call, Caller& caller) {
  (void)call;
  caller.Closed();
  return 0;
}

int AmlTreeCall::Make(const Call& call, Caller& caller) {
  const auto& c = static_cast<const AmlTreeCall&>(call);
  caller.ShowAmlTree(c.tree, c.arena);
  return 0;
}

// Writes the offsets into the nodes on the calling thread. Callbacks therefore see the new blob
// offsets only from this call on, the same with or without parse-ahead.
int AmlOffsetsCall::Make(const Call& call, Caller& caller) {
  (void)caller;
  const auto& c = static_cast<const AmlOffsetsCall&>(call);
  for (size_t i = 0; i < c.count; ++i) c.items[i].node->blob_offset = c.items[i].offset;
  return 0;
}

}  // namespace asap2
