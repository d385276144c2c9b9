// Parser core: files and includes, tokens, diagnostics, field readers, block
// structure and the PROJECT / HEADER / MODULE containers.
#include "parser.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "a2ml.h"
#include "parse_ahead.h"

namespace asap2 {
namespace fs = std::filesystem;

// Keeps references to the settings and the caller, so both must outlive the parser. `options` may
// be null, and every use of `opt_` checks it first.
Parser::Parser(const Settings& settings, const Asap2ParseOptions* options, Caller& caller)
    : s_(settings), opt_(options), caller_(caller) {}

Parser::~Parser() = default;

// Records are allocated where their calls will be made from. That is the worker's current batch
// arena when running ahead, or `own_` when `ahead` is null.
void Parser::set_ahead(ParseAhead* ahead) {
  ahead_ = ahead;
  obj_ = ahead ? &ahead->arena() : &own_;
}

// Hands over ownership of the nth A2ML arena. An out-of-range `n` gives null, and taking the same
// `n` twice gives null the second time because the slot was moved from.
std::unique_ptr<Arena> Parser::TakeAmlArena(size_t n) {
  return n < aml_arenas_.size() ? std::move(aml_arenas_[n]) : nullptr;
}

// ---- sources and tokens ----------------------------------------------------

namespace {

// The size is found by seeking to the end, and the file is read in binary mode. Directories and
// missing paths fail before any open. An empty file yields an empty string and true.
bool ReadWholeFile(const std::string& path, std::string* out) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  std::streamoff size = in.tellg();
  if (size < 0) return false;
  in.seekg(0, std::ios::beg);
  out->resize(static_cast<size_t>(size));
  if (size > 0 && !in.read(out->data(), size)) return false;
  return true;
}

// Keeps the trailing slash, e.g. "a/b/c.a2l" gives "a/b/". A bare file name gives "". Only '/' is
// looked for.
std::string DirOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Folds ASCII letters only; any other byte must match exactly.
bool SameTextNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// `candidate` if it exists, else a file of its folder whose name differs only
// in case (include names written on a system that ignores case), else "".
std::string ExistingPath(const std::string& candidate) {
  // The error_code overloads keep filesystem errors from throwing. An unreadable folder simply
  // ends the scan with "".
  std::error_code ec;
  if (fs::is_regular_file(candidate, ec)) return candidate;
  fs::path p(candidate);
  // A name without a folder part is searched in ".". The returned path then also has no folder
  // prefix, e.g. "Abc.a2l" found as "abc.A2L" comes back as "abc.A2L".
  fs::path dir = p.parent_path().empty() ? fs::path(".") : p.parent_path();
  std::string want = p.filename().string();
  // When several entries differ only in case, the first one in directory order wins.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (SameTextNoCase(it->path().filename().string(), want) && it->is_regular_file(ec))
      return (p.parent_path() / it->path().filename()).string();
  }
  return {};
}

}  // namespace

// Pushes a file onto the include stack; a null `at` means the main file. Loops are found by exact
// path-string equality with files still open. A file included twice one after the other is
// therefore accepted, and two spellings of one path count as different files.
bool Parser::OpenSource(const std::string& path, const Token* at) {
  Token none;
  const Token& where = at ? *at : none;
  for (const auto& src : stack_)
    if (src->path == path) return Error(Diag::kIncludeLoop, where, {path});
  // The depth counts the open files, the main file included.
  if (stack_.size() >= static_cast<size_t>(kMaxIncludeDepth))
    return Error(Diag::kTooDeep, where, {"16"});
  auto src = std::make_unique<Source>();
  if (!ReadWholeFile(path, &src->bytes)) {
    // Only a missing main file turns the status into a file error, replacing the syntax status
    // that Error sets. A missing include stays a syntax error.
    if (!at) {
      Error(Diag::kFileOpen, where, {path});
      status_ = kAsap2FileError;
      return false;
    }
    return Error(Diag::kIncludeMissing, where, {path});
  }
  src->path = path;
  src->dir = DirOf(path);
  // PrepareText may rewrite `bytes` and reports the encoding, so the lexer is built afterwards
  // over the final buffer. The lexer keeps raw pointers, which is why each Source lives behind a
  // unique_ptr and keeps its address while `stack_` grows.
  src->enc = PrepareText(src->bytes);
  src->lexer = Lexer(src->bytes.data(), src->bytes.data() + src->bytes.size());
  stack_.push_back(std::move(src));
  if (!Emit(OpenedCall(stack_.back().get()))) return false;
  if (Cur().enc == Encoding::kCp1252) Warn(Diag::kCp1252, 1, {path});
  if (s_.cb.include && !Emit(IncludeCall(Hold(path)))) return false;
  // A callback made above may have stopped the parse even though each Emit succeeded.
  return !stopped_;
}

// The name is taken by value so its backslashes can be turned into slashes. Candidates are tried
// in order: the current file's folder, the options' `file_dir`, then `aml_dir`. The first one that
// exists, in any case, wins. An absolute name is only tried as written.
std::string Parser::ResolveInclude(std::string name) const {
  for (char& c : name)
    if (c == '\\') c = '/';
  // An empty name yields "", which callers report as a missing include.
  if (name.empty()) return {};
  if (name[0] == '/') return ExistingPath(name);
  std::vector<std::string> dirs;
  dirs.push_back(stack_.back()->dir);
  if (opt_ && opt_->file_dir && *opt_->file_dir) dirs.push_back(std::string(opt_->file_dir) + "/");
  if (opt_ && opt_->aml_dir && *opt_->aml_dir) dirs.push_back(std::string(opt_->aml_dir) + "/");
  for (auto& d : dirs) {
    for (char& c : d)
      if (c == '\\') c = '/';
    std::string found = ExistingPath(d + name);
    if (!found.empty()) return found;
  }
  return {};
}

bool Parser::HandleInclude(const Token& at) {
  // The name comes straight from the current lexer. It is therefore neither include-expanded nor
  // taken from a pending look-ahead token.
  Token name = Cur().lexer.Next();
  if (name.kind != Tk::kString && name.kind != Tk::kWord && name.kind != Tk::kNumber)
    return SyntaxError(name);
  std::string text(name.text());
  std::string path = ResolveInclude(text);
  if (path.empty()) return Error(Diag::kIncludeMissing, name, {text});
  (void)at;
  return OpenSource(path, &name);
}

// Lexer problems are only warnings. An unterminated string is reported as an unexpected end of
// file with a quote as its argument.
void Parser::CheckLexIssue(const Token& t) {
  switch (t.issue) {
    case LexIssue::kNone:
      return;
    case LexIssue::kUnterminatedComment:
      Warn(Diag::kUnterminatedComment, t.line, {});
      return;
    case LexIssue::kCommentInComment:
      Warn(Diag::kCommentInComment, t.line, {});
      return;
    case LexIssue::kUnterminatedString:
      Warn(Diag::kUnexpectedEof, t.line, {"\""});
      return;
  }
}

// Gives the look-ahead token first. Otherwise it expands /include in place and pops finished
// include files, so callers see one token stream in which only the main file's end is kEof. After
// a stop it returns a default Token.
Token Parser::Next() {
  if (has_look_) {
    has_look_ = false;
    return look_;
  }
  for (;;) {
    if (stopped_) return Token{};
    Token t = Cur().lexer.Next();
    if (t.issue != LexIssue::kNone) CheckLexIssue(t);
    if (t.kind == Tk::kInclude) {
      // A failed include has already set `stopped_` through Error.
      if (!HandleInclude(t)) return Token{};
      continue;
    }
    if (t.kind == Tk::kEof && stack_.size() > 1) {
      (void)Emit(ClosedCall());
      retired_.push_back(std::move(stack_.back()));
      stack_.pop_back();
      continue;
    }
    return t;
  }
}

// Used for the A2ML body: includes are not expanded, and an include file's own end comes back as
// kEof without being popped.
Token Parser::RawNext() {
  if (has_look_) {
    has_look_ = false;
    return look_;
  }
  Token t = Cur().lexer.Next();
  if (t.issue != LexIssue::kNone) CheckLexIssue(t);
  return t;
}

// One token of look-ahead. Since it comes from Next, a peeked token may already lie past an
// include boundary, and Next and RawNext both return it before reading anything new.
const Token& Parser::Peek() {
  if (!has_look_) {
    look_ = Next();
    has_look_ = true;
  }
  return look_;
}

// ---- diagnostics ---------------------------------------------------------------

std::string Parser::DecodedArg(std::string_view raw) const {
  // Text from UTF-8 files passes through unchanged; any other file is decoded as CP1252.
  if (stack_.empty() || stack_.back()->enc == Encoding::kUtf8) return std::string(raw);
  std::string out(MaxDecodedSize(raw, Encoding::kCp1252), '\0');
  (void)CopyText(out.data(), out.size(), raw, Encoding::kCp1252, false);
  // The buffer was sized for the worst case, so it is cut back to the NUL that CopyText wrote.
  out.resize(std::strlen(out.c_str()));
  return out;
}

// Only the first four arguments are used. The decoded strings sit in local arrays so that the
// views passed to FormatDiag stay valid.
std::string Parser::FormatDecoded(Diag d, std::initializer_list<std::string_view> args) const {
  // Arguments are file text: decode them like record texts so that every
  // diagnostic is UTF-8.
  std::string decoded[4];
  std::string_view views[4];
  size_t n = 0;
  for (std::string_view a : args) {
    if (n == 4) break;
    decoded[n] = DecodedArg(a);
    views[n] = decoded[n];
    ++n;
  }
  return FormatDiag(d, s_.language, views, n);
}

// Text is formatted only when a warning callback is set, and no warning follows a stop.
void Parser::Warn(Diag d, int32_t line, std::initializer_list<std::string_view> args) {
  if (!s_.cb.warning || stopped_) return;
  std::string text = FormatDecoded(d, args);
  (void)Emit(WarningCall(line, DiagCode(d), Hold(text)));
}

// The first error stops the parse and sets the syntax status; any later one is dropped. It always
// returns false so callers can write `return Error(...)`. It uses Send, so the error call still
// goes out although `stopped_` is now set.
bool Parser::Error(Diag d, const Token& at, std::initializer_list<std::string_view> args) {
  if (stopped_) return false;
  stopped_ = true;
  status_ = kAsap2SyntaxError;
  std::string msg = FormatDecoded(d, args);
  std::string file = stack_.empty() ? std::string() : Cur().path;
  std::string token;
  if (at.p) {
    // The token is capped at 255 bytes and never cut inside a UTF-8 sequence. For example, if
    // bytes 254–255 form one character, `at.p[255]` is a continuation byte, `n` drops to 254, and
    // bytes 0–253 are shown.
    size_t n = std::min<size_t>(at.len, 255);
    while (n > 0 && n < at.len && (static_cast<unsigned char>(at.p[n]) & 0xC0) == 0x80) --n;
    token = DecodedArg(std::string_view(at.p, n));
  }
  ErrorCall call;
  std::string text;
  // The detailed callback takes precedence. The plain one gets "file:line: 'token': message\n",
  // with the token part left out when it is empty.
  if (s_.cb.error_detailed) {
    call.file = Hold(file);
    call.line = at.line;
    call.token = Hold(token);
    call.message = Hold(msg);
  } else if (s_.cb.error) {
    text = file + ":" + std::to_string(at.line) + ": ";
    if (!token.empty()) text += "'" + token + "': ";
    text += msg + "\n";
    call.text = Hold(text);
  } else {
    // Without an error callback nothing is sent, but the parse has still stopped.
    return false;
  }
  (void)Send(call);  // the error callbacks' results are not used
  return false;
}

// A stop requested through a call's result replaces whatever status was set before.
bool Parser::Abort() {
  stopped_ = true;
  status_ = kAsap2Aborted;
  return false;
}

// ---- calls -------------------------------------------------------------------

const void* Parser::Hold(const void* bytes, size_t size) {
  // Calls made at once use the bytes in place, since they run before the caller's buffer goes
  // away. When running ahead, the bytes are copied into the batch arena that travels with the
  // calls.
  if (!ahead_) return bytes;
  void* copy = obj_->AllocateUninitialized(size);
  std::memcpy(copy, bytes, size);
  return copy;
}

const char* Parser::Hold(const std::string& text) {
  // The size includes the terminating NUL.
  return static_cast<const char*>(Hold(text.c_str(), text.size() + 1));
}

void Parser::Queue(Call* call) { ahead_->Add(call); }

// Files closed before this block are freed with the records of the blocks
// before it (a token looked ahead may still point into one: then later).
bool Parser::BetweenBlocks() {
  // Retired files are kept while a look-ahead token exists, since it may point into one of them.
  // Resetting `own_` frees the previous block's records, so records given to callbacks are valid
  // only until the next block starts.
  if (!ahead_) {
    if (!has_look_) retired_.clear();
    obj_->Reset();
    return true;
  }
  std::vector<std::unique_ptr<Source>> none;
  // An empty vector is passed while a look-ahead is pending, so the retired files stay. A false
  // result means the calling side wants to stop, which becomes Abort.
  bool go_on = ahead_->BetweenBlocks(has_look_ ? &none : &retired_);
  // The batch may have changed, so the record arena is fetched again.
  obj_ = &ahead_->arena();
  return go_on || Abort();
}

// ---- field readers ---------------------------------------------------------

namespace {

// Unsigned number digits (decimal, floating or "0x" hexadecimal) as a double.
// A magnitude beyond a double's range becomes infinity: limits like 1e400
// mean "no limit".
bool DigitsToF64(std::string_view s, double* out) {
  // The hexadecimal form holds an unsigned integer of up to 64 bits, e.g. "0x10" gives 16.0. A
  // lone "0x" takes the decimal path and fails at the 'x'.
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    uint64_t v = 0;
    auto [end, ec] = std::from_chars(s.data() + 2, s.data() + s.size(), v, 16);
    if (ec != std::errc() || end != s.data() + s.size()) return false;
    *out = static_cast<double>(v);
    return true;
  }
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
  // The sign is applied by the caller, so "-1e400" ends as minus infinity.
  if (ec == std::errc::result_out_of_range) {
    *out = HUGE_VAL;
    return true;
  }
  return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

// For example, "+7" gives "7" and not negative. An en dash followed by "3" gives "3", negative,
// and a warning. The dash takes one byte when the first byte is 0x96, else three.
std::string_view Parser::NumberDigits(const Token& t, bool* negative) {
  std::string_view s = t.text();
  *negative = false;
  if (t.en_dash) {
    s.remove_prefix(static_cast<unsigned char>(s[0]) == 0x96 ? 1 : 3);
    *negative = true;
    Warn(Diag::kEnDash, t.line, {t.text()});
  }
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    *negative = *negative != (s[0] == '-');
    s.remove_prefix(1);
  }
  return s;
}

// The digits are read as a uint64 in base 10 or 16, and then the sign is applied, e.g. "0x1F"
// gives 31.
bool Parser::TokenToI64(const Token& t, int64_t* out) {
  if (t.kind != Tk::kNumber) return false;
  bool neg;
  std::string_view s = NumberDigits(t, &neg);
  int base = 10;
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s.remove_prefix(2);
  }
  uint64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
  if (ec != std::errc() || end != s.data() + s.size()) {
    // An integer written as a float ("10.0", "1e3") is taken when it is whole.
    double d;
    // The float fallback is only tried for decimal text. "1e3" gives 1000 and "-10.0" gives -10,
    // while "2.5" is rejected. The 9.2e18 bound keeps the value inside int64.
    if (base != 10 || !DigitsToF64(s, &d) || d != std::floor(d) || d > 9.2e18) return false;
    *out = neg ? -static_cast<int64_t>(d) : static_cast<int64_t>(d);
    return true;
  }
  *out = neg ? -static_cast<int64_t>(v) : static_cast<int64_t>(v);
  return true;
}

bool Parser::TokenToF64(const Token& t, double* out) {
  if (t.kind != Tk::kNumber) return false;
  bool neg;
  double v;
  if (!DigitsToF64(NumberDigits(t, &neg), &v)) return false;
  *out = neg ? -v : v;
  return true;
}

// Accepts INT32_MIN through UINT32_MAX so that unsigned fields fit. A value above INT32_MAX is
// stored as its bit pattern, e.g. 4294967295 becomes -1. ReadU32 reads that pattern back, so "-1"
// read as U32 gives 4294967295.
bool Parser::ReadI32(int32_t* out) {
  Token t = Next();
  int64_t v;
  if (!TokenToI64(t, &v))
    return t.kind == Tk::kNumber ? Error(Diag::kBadNumber, t, {t.text()}) : SyntaxError(t);
  if (v < INT32_MIN || v > static_cast<int64_t>(UINT32_MAX))
    return Error(Diag::kBadNumber, t, {t.text()});
  *out = static_cast<int32_t>(static_cast<uint32_t>(v));
  return true;
}

bool Parser::ReadU32(uint32_t* out) {
  int32_t v = 0;
  if (!ReadI32(&v)) return false;
  *out = static_cast<uint32_t>(v);
  return true;
}

bool Parser::ReadF64(double* out) {
  Token t = Next();
  if (!TokenToF64(t, out))
    return t.kind == Tk::kNumber ? Error(Diag::kBadNumber, t, {t.text()}) : SyntaxError(t);
  return true;
}

// An unknown keyword is an error here. ReadDataType below only warns and keeps the negative code.
bool Parser::ReadEnum(EnumSet set, int32_t* out) {
  Token t = Next();
  if (t.kind != Tk::kWord) return SyntaxError(t);
  *out = EnumCode(set, t.kw);
  if (*out < 0) return Error(Diag::kBadEnum, t, {t.text()});
  return true;
}

bool Parser::ReadDataType(int32_t* out) {
  Token t = Next();
  if (t.kind != Tk::kWord) return SyntaxError(t);
  *out = EnumCode(EnumSet::kDataType, t.kw);
  if (*out < 0) Warn(Diag::kUnknownDataType, t.line, {t.text()});
  return true;
}

// The value is allocated in `obj_`, so it lives exactly as long as the record being prepared.
int32_t* Parser::NewI32(int32_t v) {
  auto* p = obj_->New<int32_t>();
  *p = v;
  return p;
}

bool Parser::ReadI32Ptr(const int32_t** out) {
  int32_t v = 0;
  if (!ReadI32(&v)) return false;
  *out = NewI32(v);
  return true;
}

bool Parser::ReadU32Ptr(const uint32_t** out) {
  // The slot is allocated before reading. On failure it stays unused in the arena and `*out` is
  // left untouched.
  auto* p = obj_->New<uint32_t>();
  if (!ReadU32(p)) return false;
  *out = p;
  return true;
}

bool Parser::ReadF64Ptr(const double** out) {
  auto* p = obj_->New<double>();
  if (!ReadF64(p)) return false;
  *out = p;
  return true;
}

bool Parser::ReadEnumPtr(EnumSet set, const int32_t** out) {
  int32_t v = 0;
  if (!ReadEnum(set, &v)) return false;
  *out = NewI32(v);
  return true;
}

// Warns for a keyword used as a name, a leading digit and the first unusual character, each at
// most once, then copies the text decoded. It returns false for a wrong token kind, or when a
// warning callback stopped the parse.
bool Parser::NameFromToken(const Token& t, char* dst, size_t cap) {
  switch (t.kind) {
    case Tk::kWord: {
      if (t.kw != Kw::kNone && !s_.Allows(kAsap2KeywordsAsSymbol))
        Warn(Diag::kKeywordAsName, t.line, {t.text()});
      auto u = reinterpret_cast<const unsigned char*>(t.p);
      if ((kCharClass[u[0]] & kClsDigit) && !s_.Allows(kAsap2IdentsStartWithDigit))
        Warn(Diag::kDigitName, t.line, {t.text()});
      for (uint32_t i = 0; i < t.len; ++i) {
        if (!(kCharClass[u[i]] & kClsIdent) && !s_.extra_ident_char[u[i]]) {
          Warn(Diag::kUnusualChar, t.line, {t.text()});
          break;
        }
      }
      break;
    }
    case Tk::kNumber:
      if (!s_.Allows(kAsap2IdentsStartWithDigit)) Warn(Diag::kDigitName, t.line, {t.text()});
      break;
    case Tk::kString:
      if (!s_.Allows(kAsap2SymbolAsString)) Warn(Diag::kStringAsName, t.line, {t.text()});
      break;
    default:
      return SyntaxError(t);
  }
  // When the text does not fit `cap`, the warning shows the copy as it was cut.
  if (!CopyText(dst, cap, t.text(), Cur().enc, t.kind == Tk::kString))
    Warn(Diag::kNameCut, t.line, {dst});
  return !stopped_;
}

bool Parser::TextFromToken(const Token& t, char* dst, size_t cap) {
  if (t.kind == Tk::kWord || t.kind == Tk::kNumber) {
    if (!s_.Allows(kAsap2SymbolAsString)) Warn(Diag::kNameAsString, t.line, {t.text()});
  } else if (t.kind != Tk::kString) {
    return SyntaxError(t);
  }
  if (!CopyText(dst, cap, t.text(), Cur().enc, t.kind == Tk::kString)) {
    // If `dst[40]` is a continuation byte, `n` backs off to that character's lead byte, so the
    // argument stays valid UTF-8.
    size_t n = 40;  // the warning shows the start of the text, cut at a character
    while (n > 0 && (static_cast<unsigned char>(dst[n]) & 0xC0) == 0x80) --n;
    Warn(Diag::kTextCut, t.line, {std::string_view(dst, n)});
  }
  return !stopped_;
}

// The buffer is sized for the worst-case decoded length, so this copy is never cut.
const char* Parser::ArenaCopy(const Token& t) {
  size_t cap = MaxDecodedSize(t.text(), Cur().enc);
  char* p = static_cast<char*>(obj_->Allocate(cap));
  (void)CopyText(p, cap, t.text(), Cur().enc, t.kind == Tk::kString);
  return p;
}

bool Parser::ReadName(char* dst, size_t cap) { return NameFromToken(Next(), dst, cap); }

bool Parser::ReadText(char* dst, size_t cap) { return TextFromToken(Next(), dst, cap); }

// The checks and warnings run against a scratch buffer of the fixed name size. The stored pointer,
// however, gets a full-length arena copy, so a long name is warned as cut yet kept whole.
bool Parser::ReadNamePtr(const char** out) {
  Token t = Next();
  char scratch[kAsap2NameSize];
  if (!NameFromToken(t, scratch, sizeof scratch)) return false;
  *out = ArenaCopy(t);
  return true;
}

// Applies the same token rules as TextFromToken but has no length limit, because the text is
// copied into the arena.
bool Parser::ReadTextPtr(const char** out) {
  Token t = Next();
  if (t.kind == Tk::kWord || t.kind == Tk::kNumber) {
    if (!s_.Allows(kAsap2SymbolAsString)) Warn(Diag::kNameAsString, t.line, {t.text()});
  } else if (t.kind != Tk::kString) {
    return SyntaxError(t);
  }
  *out = ArenaCopy(t);
  return !stopped_;
}

// Accepts e.g. "%8.3", "%.2f" and "%5". "%" alone fails because `p - f` is 1, and text without a
// leading '%' fails at once.
void Parser::CheckFormat(const char* f, int32_t line) {
  if (s_.Allows(kAsap2SpecialFormatSyntax)) return;
  // %[width][.precision] with an optional conversion letter.
  const char* p = f;
  bool ok = *p == '%';
  if (ok) {
    ++p;
    while (*p >= '0' && *p <= '9') ++p;
    if (*p == '.') {
      ++p;
      while (*p >= '0' && *p <= '9') ++p;
    }
    if (*p && std::strchr("dfeEgGxXiuos", *p)) ++p;
    ok = *p == '\0' && p - f > 1;
  }
  if (!ok) Warn(Diag::kBadFormat, line, {f});
}

// Builds the list in file order through a tail pointer; an empty list gives null. A nested /begin
// is a syntax error. The `const_cast` is needed because `next` is const in the public node type.
bool Parser::ReadNameList(Kw block, const Asap2NameNode** out) {
  Asap2NameNode* head = nullptr;
  Asap2NameNode** tail = &head;
  std::string_view begin_name = KeywordText(block);
  for (;;) {
    Token t = Next();
    if (t.kind == Tk::kEnd) {
      *out = head;
      return CloseBlock(block, begin_name, t);
    }
    if (t.kind == Tk::kEof) return Error(Diag::kUnexpectedEof, t, {begin_name});
    if (t.kind == Tk::kBegin) return SyntaxError(t);
    auto* node = obj_->New<Asap2NameNode>();
    if (!NameFromToken(t, node->name, sizeof node->name)) return false;
    *tail = node;
    tail = const_cast<Asap2NameNode**>(&node->next);
  }
}

// ---- block structure ---------------------------------------------------------

bool Parser::SkipBlock(const Token& name) {
  // Nested blocks are counted so that their /end does not close this block. A known block name is
  // matched by keyword and an unknown one by its exact text.
  if (name.kw == Kw::kNone) Warn(Diag::kUnknownKeyword, name.line, {name.text()});
  std::string begin_name(name.text());
  int depth = 0;
  for (;;) {
    Token t = Next();
    switch (t.kind) {
      case Tk::kEof:
        return Error(Diag::kUnexpectedEof, t, {begin_name});
      case Tk::kBegin:
        ++depth;
        break;
      case Tk::kEnd:
        if (depth == 0) return CloseBlock(name.kw, begin_name, t);
        --depth;
        break;
      default:
        break;
    }
  }
}

// Consumes numbers, strings and words that IsTag rejects. It stops, without consuming, before
// /begin, /end, end of file or a tag keyword.
bool Parser::SkipArgs(const Token& keyword) {
  if (keyword.kw == Kw::kNone) Warn(Diag::kUnknownKeyword, keyword.line, {keyword.text()});
  for (;;) {
    const Token& t = Peek();
    if (stopped_) return false;
    bool arg =
        t.kind == Tk::kNumber || t.kind == Tk::kString || (t.kind == Tk::kWord && !IsTag(t.kw));
    if (!arg) return true;
    (void)Next();
  }
}

// Reads the name that follows /end. A mismatch is only a warning when the settings allow different
// block brackets.
bool Parser::CloseBlock(Kw block, std::string_view begin_name, const Token& end_tok) {
  (void)end_tok;
  Token n = Next();
  if (n.kind != Tk::kWord && n.kind != Tk::kString) return SyntaxError(n);
  bool same = block != Kw::kNone ? n.kw == block : n.text() == begin_name;
  if (same) return true;
  if (s_.Allows(kAsap2DifferentBlockBrackets)) {
    Warn(Diag::kEndMismatch, n.line, {n.text(), begin_name});
    return true;
  }
  return Error(Diag::kEndMismatchError, n, {n.text(), begin_name});
}

// ---- containers --------------------------------------------------------------

int Parser::Run(const char* path) {
  // If opening fails, the status already set is returned, with a file error as the fallback.
  if (!path) return kAsap2BadArgument;
  if (!OpenSource(path, nullptr)) return status_ ? status_ : kAsap2FileError;
  (void)ParseContainer(Kw::kNone, "");
  // The missing-version warning is given only when the parse reached the end.
  if (!seen_version_ && !stopped_) Warn(Diag::kNoAsap2Version, 1, {});
  return status_;
}

// Serves the top level, PROJECT and MODULE bodies. BetweenBlocks runs before each item, so every
// block's records are freed when the next one starts.
bool Parser::ParseContainer(Kw owner, std::string_view owner_name) {
  for (;;) {
    if (stopped_ || !BetweenBlocks()) return false;
    Token t = Next();
    switch (t.kind) {
      case Tk::kEof:
        // Random bytes or a web page read as A2L hold none of its blocks.
        if (owner == Kw::kNone && !seen_a2l_) return Error(Diag::kNotA2l, t, {});
        if (owner == Kw::kNone) return !stopped_;
        return Error(Diag::kEndMissing, t, {owner_name});
      case Tk::kEnd:
        if (owner != Kw::kNone) return CloseBlock(owner, owner_name, t);
        // A stray /end at the top level is warned about, and the name token after it is skipped.
        Warn(Diag::kStrayToken, t.line, {"/end"});
        (void)Next();
        break;
      case Tk::kBegin: {
        Token n = Next();
        if (n.kind != Tk::kWord) return SyntaxError(n);
        // `depth_` is shared with OptionLoop, so the limit counts all nested blocks.
        if (depth_ >= kMaxDepth) return Error(Diag::kTooDeep, n, {"64"});
        ++depth_;
        bool ok = ParseBlock(t, n, owner);
        --depth_;
        if (!ok) return false;
        break;
      }
      case Tk::kWord:
        // Both version keywords take two integers. Only ASAP2_VERSION is warned about as a version
        // and delivered to a callback.
        if (t.kw == Kw::kASAP2_VERSION || t.kw == Kw::kA2ML_VERSION) {
          seen_a2l_ = true;
          int32_t a, b;
          if (!ReadI32(&a) || !ReadI32(&b)) return false;
          if (t.kw == Kw::kASAP2_VERSION) {
            seen_version_ = true;
            std::string v = std::to_string(a) + "." + std::to_string(b);
            Warn(Diag::kAsap2Version, t.line, {v});
            if (s_.cb.version && !Emit(VersionCall(a, b))) return false;
          }
          break;
        }
        // Any other word is skipped together with its arguments.
        if (!SkipArgs(t)) return false;
        break;
      default:
        Warn(Diag::kStrayToken, t.line, {t.text()});
    }
  }
}

bool Parser::ParseBlock(const Token& begin, const Token& name, Kw owner) {
  seen_a2l_ = true;  // include fragments may hold only A2ML-defined blocks
  // PROJECT, HEADER and MODULE are handled at any level, without the warning about blocks outside
  // a project.
  switch (name.kw) {
    case Kw::kPROJECT:
      return ParseProject(name);
    case Kw::kHEADER:
      return ParseHeader(name);
    case Kw::kMODULE:
      return ParseModule(name);
    default:
      break;
  }
  // The warning is only for known keywords. Unknown ones are warned about by SkipBlock instead.
  if (owner == Kw::kNone && name.kw != Kw::kNone && !warned_outside_) {
    warned_outside_ = true;  // once per parse: fragments hold many blocks
    Warn(Diag::kNoProject, name.line, {name.text()});
  }
  switch (name.kw) {
    case Kw::kMEASUREMENT:
      return ParseMeasurement(name);
    case Kw::kCHARACTERISTIC:
      return ParseCharacteristic(name);
    case Kw::kAXIS_PTS:
      return ParseAxisPts(name);
    case Kw::kCOMPU_METHOD:
      return ParseCompuMethod(name);
    case Kw::kCOMPU_TAB:
      return ParseCompuTab(name, false);
    case Kw::kCOMPU_VTAB:
      return ParseCompuTab(name, true);
    case Kw::kCOMPU_VTAB_RANGE:
      return ParseCompuVtabRange(name);
    case Kw::kRECORD_LAYOUT:
      return ParseRecordLayout(name);
    case Kw::kFUNCTION:
      return ParseFunction(name);
    case Kw::kGROUP:
      return ParseGroup(name);
    case Kw::kMOD_PAR:
      return ParseModPar(name);
    case Kw::kMOD_COMMON:
      return ParseModCommon(name);
    case Kw::kIF_DATA:
      return ParseModuleIfData(name);
    case Kw::kA2ML:
      return ParseA2ml(name);
    case Kw::kUNIT:
      return ParseNamedBlock(begin, name, s_.cb.unit);
    case Kw::kFRAME:
      return ParseNamedBlock(begin, name, s_.cb.frame);
    case Kw::kUSER_RIGHTS:
      return ParseNamedBlock(begin, name, s_.cb.user_rights);
    case Kw::kVARIANT_CODING:
      return ParseNamedBlock(begin, name, s_.cb.variant_coding);
    default:
      return SkipBlock(name);
  }
}

// The project is delivered twice: the record before its body, and null after its /end, so the
// callback sees an opening and a closing call.
bool Parser::ParseProject(const Token& begin) {
  Asap2Project rec{};
  if (!ReadName(rec.name, sizeof rec.name) ||
      !ReadText(rec.long_identifier, sizeof rec.long_identifier))
    return false;
  if (!Deliver(s_.cb.project, &rec, begin.line)) return false;
  if (!ParseContainer(Kw::kPROJECT, "PROJECT")) return false;
  return Deliver(s_.cb.project, static_cast<const Asap2Project*>(nullptr), begin.line);
}

bool Parser::ParseHeader(const Token& begin) {
  Asap2Header rec{};
  if (!ReadText(rec.comment, sizeof rec.comment)) return false;
  // Only VERSION and PROJECT_NO are taken. Blocks and any other keywords are skipped by the
  // default handling.
  bool ok = OptionLoop(Kw::kHEADER, "HEADER", [&](const Token& t, bool block) -> int {
    if (block) return 0;
    if (t.kw == Kw::kVERSION) return ReadTextPtr(&rec.version) ? 1 : -1;
    if (t.kw == Kw::kPROJECT_NO) {
      Token v = Next();
      // The comma operator reports the error and then yields -1.
      if (v.kind == Tk::kBegin || v.kind == Tk::kEnd || v.kind == Tk::kEof)
        return SyntaxError(v), -1;
      if (v.kind != Tk::kWord && !s_.Allows(kAsap2SpecialProjectNoSyntax))
        Warn(Diag::kProjectNo, v.line, {v.text()});
      // Any value token is accepted here, with a warning unless it is a word.
      rec.project_no = ArenaCopy(v);
      return 1;
    }
    return 0;
  });
  // Unlike PROJECT and MODULE, the header is delivered once, after its /end.
  return ok && Deliver(s_.cb.header, &rec, begin.line);
}

bool Parser::ParseModule(const Token& begin) {
  Asap2Module rec{};
  if (!ReadName(rec.name, sizeof rec.name) ||
      !ReadText(rec.long_identifier, sizeof rec.long_identifier))
    return false;
  if (!Deliver(s_.cb.module, &rec, begin.line)) return false;
  if (!ParseContainer(Kw::kMODULE, "MODULE")) return false;
  return Deliver(s_.cb.module, static_cast<const Asap2Module*>(nullptr), begin.line);
}

// UNIT and FRAME read a name and a long identifier, USER_RIGHTS reads only a name and
// VARIANT_CODING reads neither. The rest of the block is skipped, and one record is delivered
// after its /end.
bool Parser::ParseNamedBlock(const Token& begin, const Token& name, Asap2UnitCb cb) {
  (void)begin;
  Asap2NamedBlock rec{};
  rec.line = name.line;
  if (name.kw != Kw::kVARIANT_CODING) {
    if (!ReadName(rec.name, sizeof rec.name)) return false;
    if (name.kw != Kw::kUSER_RIGHTS && !ReadTextPtr(&rec.long_identifier)) return false;
  }
  if (!SkipBlock(name)) return false;
  return Deliver(cb, &rec, name.line);
}

bool Parser::ParseA2ml(const Token& name) {
  // The body starts right after the A2ML keyword token.
  const char* body = name.p + name.len;
  Token t;
  for (;;) {
    // RawNext means no include expansion happens inside the body. The scan stops at the first /end
    // of any kind, and the body ends where that token starts.
    t = RawNext();
    if (t.kind == Tk::kEof) return Error(Diag::kUnexpectedEof, t, {"A2ML"});
    if (t.kind == Tk::kEnd) break;
  }
  Token close = RawNext();
  if (close.kind != Tk::kWord || close.kw != Kw::kA2ML) {
    if (!s_.Allows(kAsap2DifferentBlockBrackets))
      return Error(Diag::kEndMismatchError, close, {close.text(), "A2ML"});
    Warn(Diag::kEndMismatch, close.line, {close.text(), "A2ML"});
  }
  // The text is a view into the source bytes, valid as long as that Source lives.
  std::string_view text(body, static_cast<size_t>(t.p - body));
  auto arena = std::make_unique<Arena>();
  // The tree is built in its own arena so it can outlive the per-block arena. Includes inside A2ML
  // are resolved like /include, and one that cannot be read yields "".
  AmlResult r = BuildAmlTree(text, name.line, *arena, [&](const std::string& inc) {
    std::string path = ResolveInclude(inc);
    std::string bytes;
    if (path.empty() || !ReadWholeFile(path, &bytes)) return std::string();
    (void)PrepareText(bytes);
    return bytes;
  });
  // Only the most recent tree is kept.
  aml_tree_ = r.tree;
  aml_arenas_.push_back(std::move(arena));
  // The index passed along lets the receiver claim the arena with TakeAmlArena.
  if (!Emit(AmlTreeCall(r.tree, aml_arenas_.size() - 1))) return false;
  // A2ML syntax problems are only warned about; the tree has already been passed on.
  if (!r.ok) Warn(Diag::kA2mlSyntax, r.error_line, {r.error_token});
  if (s_.cb.a2ml) {
    // A synthetic word token makes ArenaCopy copy the whole body as raw text, without string
    // unescaping.
    Token whole;
    whole.kind = Tk::kWord;
    whole.p = text.data();
    whole.len = static_cast<uint32_t>(text.size());
    if (!Emit(A2mlCall(name.line, ArenaCopy(whole)))) return false;
  }
  return !stopped_;
}

}  // namespace asap2
