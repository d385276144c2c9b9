// Recursive-descent parser of A2L files. One Parser object reads one file
// (with its includes) and describes every callback, in file order, as a call
// (caller.h) that its Caller makes at once or, when the parser runs ahead on
// a worker thread, that the calling thread makes later.
// The keyword groups are implemented in parse_*.cc, IF_DATA in if_data.cc.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "arena.h"
#include "asap2/asap2_api.h"
#include "caller.h"
#include "diagnostics.h"
#include "enums.h"
#include "lexer.h"
#include "settings.h"
#include "text_decode.h"

namespace asap2 {

class ParseAhead;

constexpr int kMaxDepth = 64;         // nesting of /begin blocks and A2ML types
constexpr int kMaxIncludeDepth = 16;  // nesting of /include

// One file being read.
struct Source {
  std::string path;
  std::string dir;  // with a trailing '/', or empty
  std::string bytes;
  Encoding enc = Encoding::kUtf8;
  Lexer lexer{nullptr, nullptr};
};

class Parser {
 public:
  Parser(const Settings& settings, const Asap2ParseOptions* options, Caller& caller);
  ~Parser();

  // Reads `path` and returns an Asap2Result.
  int Run(const char* path);
  // Calls go to `ahead`'s batches from now on (null: they are made at once).
  void set_ahead(ParseAhead* ahead);
  // The arena of the A2ML tree number `n` (see AmlTreeCall).
  std::unique_ptr<Arena> TakeAmlArena(size_t n);

 private:
  // ---- sources and tokens (parser.cc)
  bool OpenSource(const std::string& path, const Token* at);
  bool HandleInclude(const Token& at);
  std::string ResolveInclude(std::string name) const;
  Token Next();
  Token RawNext();  // from the current file only, no include expansion
  const Token& Peek();
  Source& Cur() { return *stack_.back(); }
  void CheckLexIssue(const Token& t);

  // ---- diagnostics (parser.cc)
  void Warn(Diag d, int32_t line, std::initializer_list<std::string_view> args);
  std::string DecodedArg(std::string_view raw) const;
  std::string FormatDecoded(Diag d, std::initializer_list<std::string_view> args) const;
  bool Error(Diag d, const Token& at, std::initializer_list<std::string_view> args = {});
  bool SyntaxError(const Token& at) { return Error(Diag::kSyntax, at); }
  template <class Cb, class Rec>
  bool Deliver(Cb cb, const Rec* rec, int32_t line) {
    if (!cb) return true;
    if (ahead_ && rec) rec = static_cast<const Rec*>(Hold(rec, sizeof(Rec)));
    return Emit(
        RecordCall(line, reinterpret_cast<RecordCall::ErasedCb>(cb), &InvokeAs<Cb, Rec>, rec));
  }
  bool Abort();

  // ---- calls (parser.cc). Emit makes `call` unless the parse stopped (no
  // callback follows one that asked to stop); Send also after an error.
  // Both return false when the parse stopped.
  template <class T>
  bool Emit(const T& call) {
    return !stopped_ && Send(call);
  }
  template <class T>
  bool Send(const T& call) {
    if (ahead_) {
      Queue(new (obj_->AllocateUninitialized(sizeof(T))) T(call));
      return true;
    }
    if (caller_.Make(call) != 0) return Abort();
    return true;
  }
  // Memory that lives as long as the calls made so far: `bytes` itself when
  // calls are made at once, else a copy in the batch's arena.
  const void* Hold(const void* bytes, size_t size);
  const char* Hold(const std::string& text);
  void Queue(Call* call);  // into the worker's batch
  bool BetweenBlocks();

  // ---- field readers (parser.cc); each returns false after reporting an error
  bool ReadName(char* dst, size_t cap);
  bool ReadNamePtr(const char** out);
  bool ReadText(char* dst, size_t cap);
  bool ReadTextPtr(const char** out);
  bool ReadI32(int32_t* out);
  bool ReadU32(uint32_t* out);
  bool ReadF64(double* out);
  bool ReadEnum(EnumSet set, int32_t* out);
  bool ReadDataType(int32_t* out);
  bool NameFromToken(const Token& t, char* dst, size_t cap);
  bool TextFromToken(const Token& t, char* dst, size_t cap);
  const char* ArenaCopy(const Token& t);
  // The digits of a number token without its sign; *negative tells the sign.
  // An en dash used as a minus sign is accepted with a warning.
  std::string_view NumberDigits(const Token& t, bool* negative);
  bool TokenToI64(const Token& t, int64_t* out);
  bool TokenToF64(const Token& t, double* out);
  int32_t* NewI32(int32_t v);
  const int32_t* Present() { return NewI32(1); }
  bool ReadI32Ptr(const int32_t** out);
  bool ReadU32Ptr(const uint32_t** out);
  bool ReadF64Ptr(const double** out);
  bool ReadEnumPtr(EnumSet set, const int32_t** out);
  bool ReadNameList(Kw block, const Asap2NameNode** out);  // after /begin NAME
  // A name list of a FUNCTION or GROUP (parse_hierarchy.cc); a list given twice is joined.
  bool ReadOwnedNameList(const Token& t, std::string_view owner, const char* owner_name,
                         const Asap2NameNode** slot);
  void CheckFormat(const char* format, int32_t line);

  // ---- block structure (parser.cc)
  bool SkipBlock(const Token& name);
  bool SkipArgs(const Token& keyword);
  bool CloseBlock(Kw block, std::string_view begin_name, const Token& end_tok);
  // Reads the optional part of a block up to its /end. `item(t, is_block)`
  // returns 1 when it consumed the item, 0 to let the default skip it, -1 on error.
  template <class F>
  bool OptionLoop(Kw block, std::string_view begin_name, F&& item);

  // ---- containers (parser.cc)
  bool ParseContainer(Kw owner, std::string_view owner_name);
  bool ParseBlock(const Token& begin, const Token& name, Kw owner);
  bool ParseProject(const Token& begin);
  bool ParseHeader(const Token& begin);
  bool ParseModule(const Token& begin);
  bool ParseNamedBlock(const Token& begin, const Token& name, Asap2UnitCb cb);

  // ---- keyword groups
  bool ParseCompuMethod(const Token& begin);  // parse_compu.cc
  bool ParseCompuTab(const Token& begin, bool verbal);
  bool ParseCompuVtabRange(const Token& begin);
  bool ParseDefaultValue(const Token& t, Asap2DefaultValue** holder);
  bool ParseRecordLayout(const Token& begin);  // parse_layout.cc
  bool ParseMeasurement(const Token& begin);   // parse_objects.cc
  bool ParseCharacteristic(const Token& begin);
  bool ParseAxisDescr(const Token& begin, Asap2AxisDescr** out);
  bool ParseAxisPts(const Token& begin);
  bool ParseCommonOption(const Token& t, int* handled, const Asap2MaxRefresh** max_refresh,
                         const char* const** display_identifier);
  bool ParseMatrixDim(const int32_t** out);
  bool ParseModPar(const Token& begin);  // parse_modpar.cc
  bool ParseMemorySegment(Asap2MemorySegment** out);
  bool ParseMemoryLayout(Asap2MemoryLayout** out);
  bool ParseCalibrationMethod(Asap2CalMethod** out);
  bool ParseModCommon(const Token& begin);
  bool ParseFunction(const Token& begin);  // parse_hierarchy.cc
  bool ParseGroup(const Token& begin);
  bool ParseIfData(const Token& begin, Asap2IfData** out);  // if_data.cc
  bool ParseModuleIfData(const Token& begin);
  bool SetAmlOffsets(const Asap2IfData* list);
  bool ParseA2ml(const Token& begin);  // a2ml block in parser.cc, tree in a2ml.cc

  const Settings& s_;
  const Asap2ParseOptions* opt_;
  Caller& caller_;
  ParseAhead* ahead_ = nullptr;
  std::vector<std::unique_ptr<Source>> stack_;
  std::vector<std::unique_ptr<Source>> retired_;  // popped includes, freed between blocks
  Token look_;
  bool has_look_ = false;
  Arena own_;
  Arena* obj_ = &own_;  // records of the callback being prepared (a batch's when ahead)
  const Asap2AmlNode* aml_tree_ = nullptr;  // of the last A2ML block read
  std::vector<std::unique_ptr<Arena>> aml_arenas_;
  int status_ = kAsap2Ok;
  bool stopped_ = false;
  int depth_ = 0;
  bool warned_no_a2ml_ = false;
  bool seen_version_ = false;
  bool warned_outside_ = false;
  // A block or a version keyword was read: the file is A2L at all.
  bool seen_a2l_ = false;
};

}  // namespace asap2

namespace asap2 {

template <class F>
bool Parser::OptionLoop(Kw block, std::string_view begin_name, F&& item) {
  for (;;) {
    if (stopped_) return false;
    Token t = Next();
    switch (t.kind) {
      case Tk::kEnd:
        return CloseBlock(block, begin_name, t);
      case Tk::kEof:
        return Error(Diag::kUnexpectedEof, t, {begin_name});
      case Tk::kBegin: {
        Token n = Next();
        if (n.kind != Tk::kWord) return SyntaxError(n);
        if (depth_ >= kMaxDepth) return Error(Diag::kTooDeep, n, {"64"});
        ++depth_;
        int r = item(n, true);
        bool ok = r < 0 ? false : r > 0 ? true : SkipBlock(n);
        --depth_;
        if (!ok) return false;
        break;
      }
      case Tk::kWord: {
        int r = item(t, false);
        if (r < 0) return false;
        if (r == 0 && !SkipArgs(t)) return false;
        break;
      }
      default:
        Warn(Diag::kStrayToken, t.line, {t.text()});
    }
  }
}

}  // namespace asap2
