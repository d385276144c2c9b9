// The callbacks of a parse as calls that the calling thread makes. The parser
// describes every callback as a Call; the Caller makes it, either at once
// (the parse runs on the calling thread) or later, in the same order, when a
// worker thread parses ahead (parse_ahead.h). What a callback may look at
// through the entry points during a parse (the open files, the A2ML tree and
// its blob offsets) is changed only by calls, so both ways show a callback the
// same state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "asap2/asap2_api.h"
#include "settings.h"

namespace asap2 {

class Caller;
struct ParseSession;
struct Source;

// One step the calling thread takes. Calls are plain data (copied into the
// arena of the records they point to); `make` returns non-zero when a
// callback asked to stop the parse.
struct Call {
  using MakeFn = int (*)(const Call& call, Caller& caller);
  explicit Call(MakeFn fn) : make(fn) {}
  MakeFn make;
  Call* next = nullptr;
};

// A keyword callback with its record (null for the end of PROJECT / MODULE),
// after the line callback.
struct RecordCall : Call {
  using ErasedCb = void (*)();
  using InvokeFn = int (*)(ErasedCb cb, const void* record);
  RecordCall(int32_t at, ErasedCb callback, InvokeFn invoker, const void* rec)
      : Call(&Make), line(at), cb(callback), invoke(invoker), record(rec) {}
  static int Make(const Call& call, Caller& caller);
  int32_t line;
  ErasedCb cb;
  InvokeFn invoke;
  const void* record;
};

// Calls `cb` (erased from the type Cb) with `record` as a Rec.
template <class Cb, class Rec>
int InvokeAs(RecordCall::ErasedCb cb, const void* record) {
  return reinterpret_cast<Cb>(cb)(static_cast<const Rec*>(record));
}

struct WarningCall : Call {
  WarningCall(int32_t at, int32_t diag_code, const char* message)
      : Call(&Make), line(at), code(diag_code), text(message) {}
  static int Make(const Call& call, Caller& caller);
  int32_t line;
  int32_t code;
  const char* text;
};

// The error that ends the parse: the detailed callback when one is set, else
// the plain one with `text`. Their results are not used.
struct ErrorCall : Call {
  ErrorCall() : Call(&Make) {}
  static int Make(const Call& call, Caller& caller);
  const char* file = nullptr;
  int32_t line = 0;
  const char* token = nullptr;
  const char* message = nullptr;
  const char* text = nullptr;
};

struct IncludeCall : Call {
  explicit IncludeCall(const char* file) : Call(&Make), path(file) {}
  static int Make(const Call& call, Caller& caller);
  const char* path;
};

struct VersionCall : Call {
  VersionCall(int32_t version_no, int32_t upgrade_no)
      : Call(&Make), version(version_no), upgrade(upgrade_no) {}
  static int Make(const Call& call, Caller& caller);
  int32_t version;
  int32_t upgrade;
};

struct A2mlCall : Call {
  A2mlCall(int32_t at, const char* a2ml) : Call(&Make), line(at), text(a2ml) {}
  static int Make(const Call& call, Caller& caller);
  int32_t line;
  const char* text;
};

// A file was opened (it becomes visible to asap2_source_text) or the newest
// open file was closed.
struct OpenedCall : Call {
  explicit OpenedCall(const Source* opened) : Call(&Make), source(opened) {}
  static int Make(const Call& call, Caller& caller);
  const Source* source;
};

struct ClosedCall : Call {
  ClosedCall() : Call(&Make) {}
  static int Make(const Call& call, Caller& caller);
};

// An A2ML block was read: `tree` (in the parse's A2ML arena number `arena`)
// becomes what get_aml_tree returns.
struct AmlTreeCall : Call {
  AmlTreeCall(const Asap2AmlNode* root, size_t arena_no)
      : Call(&Make), tree(root), arena(arena_no) {}
  static int Make(const Call& call, Caller& caller);
  const Asap2AmlNode* tree;
  size_t arena;
};

// The blob offsets of the A2ML nodes for the module IF_DATA record that follows.
struct AmlOffset {
  Asap2AmlNode* node;
  int32_t offset;
};
struct AmlOffsetsCall : Call {
  AmlOffsetsCall(const AmlOffset* first, size_t n) : Call(&Make), items(first), count(n) {}
  static int Make(const Call& call, Caller& caller);
  const AmlOffset* items;
  size_t count;
};

// The calling thread's side of one parse.
class Caller {
 public:
  static constexpr size_t kNoTree = static_cast<size_t>(-1);

  Caller(const Callbacks& callbacks, ParseSession& session) : cb_(callbacks), session_(session) {}

  // Makes `call`; non-zero when a callback asked to stop.
  int Make(const Call& call) { return call.make(call, *this); }

  // The text of the open file `path` when it was read as UTF-8.
  bool SourceText(std::string_view path, std::string_view* text) const;
  // The A2ML arena whose tree get_aml_tree returns, or kNoTree.
  size_t shown_tree() const { return shown_tree_; }

  // ---- for the calls
  const Callbacks& cb() const { return cb_; }
  // The line callback (0-based line); non-zero when it asked to stop.
  int LineInfo(int32_t line);
  void Opened(const Source* source) { open_.push_back(source); }
  void Closed() {
    if (!open_.empty()) open_.pop_back();
  }
  void ShowAmlTree(const Asap2AmlNode* tree, size_t arena);

 private:
  const Callbacks& cb_;
  ParseSession& session_;
  std::vector<const Source*> open_;
  size_t shown_tree_ = kNoTree;
};

}  // namespace asap2
