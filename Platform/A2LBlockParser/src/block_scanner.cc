// The block scanner. It follows /include between tokens as the ASAP2 parser
// library does, and reads A2ML and IF_DATA bodies without following /include
// (their texts are taken as written). Every file it opened stays in memory
// until the scan ends, so a block's text is cut out of its file at its end.
// A file that is UTF-8 already (most are) is scanned as read, without a
// decoded copy and without zero-filling the memory it is read into, which
// matters when the pass runs over a file of tens of megabytes at module end.
#include "block_scanner.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>

#include "qvwin32/text.h"

namespace a2lblock {
namespace fs = std::filesystem;
namespace {

// The bytes of a file read into memory that is not zero-filled first: the
// pass runs at module end over files of tens of megabytes, when the
// dictionary is at its largest. A copy rather than a mapping, so a file cut
// short by another program while it is scanned cannot end the process.
class FileBytes {
 public:
  // False when the file cannot be opened or read whole.
  bool Read(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ReadOpen(fd);
    (void)::close(fd);
    return ok;
  }
  std::string_view bytes() const { return {data_.get(), size_}; }

 private:
  bool ReadOpen(int fd) {
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) return false;
    const auto size = static_cast<std::size_t>(st.st_size);
    data_ = std::make_unique_for_overwrite<char[]>(size == 0 ? 1 : size);
    // The file may have shrunk since fstat: what is there is scanned.
    std::size_t done = 0;
    while (done < size) {
      const ssize_t got = ::read(fd, data_.get() + done, size - done);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) return false;
      if (got == 0) break;
      done += static_cast<std::size_t>(got);
    }
    size_ = done;
    return true;
  }

  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
};

struct Source {
  std::string path;
  std::string dir;  // with a trailing '/', or empty
  // The UTF-8 text [first, last): in `raw` when the file holds UTF-8
  // without a byte order mark, else decoded into `text`; or the caller's
  // text of the file (KnownText).
  FileBytes raw;
  std::string text;
  const char* first = nullptr;
  const char* last = nullptr;
  Lexer lexer;
};

struct Frame {
  std::string keyword;
  const Source* source;  // the file holding "/begin"
  const char* body;      // first character after the keyword
  int module;            // number of the enclosing (or this) MODULE, 0 outside
  bool container;        // PROJECT or MODULE: its direct children are read
  bool collect;
  BlockKind kind;
};

std::string DirOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// True when `bytes` are the UTF-8 text the decoding would give: no byte
// order mark and valid UTF-8 throughout.
bool UsableAsUtf8(std::string_view bytes) {
  for (std::string_view mark : {std::string_view("\xEF\xBB\xBF"), std::string_view("\xFF\xFE"),
                                std::string_view("\xFE\xFF")})
    if (bytes.substr(0, mark.size()) == mark) return false;
  return QvIsValidUtf8(bytes);
}

// Reads the file at `path` into `source` as UTF-8 text, with the same
// decoding as the ASAP2 parser library, so both yield the same texts for the
// same file. A2L syntax is ASCII: decoding before scanning keeps every ASCII
// byte and line break where it was.
bool Load(const std::string& path, Source* source) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return false;
  if (!source->raw.Read(path)) return false;
  const std::string_view bytes = source->raw.bytes();
  if (UsableAsUtf8(bytes)) {
    source->first = bytes.data();
    source->last = source->first + bytes.size();
    return true;
  }
  source->text.assign(bytes);
  source->raw = FileBytes();
  (void)QvDecodeToUtf8(source->text);
  source->first = source->text.data();
  source->last = source->first + source->text.size();
  return true;
}

bool SameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// `candidate` when it exists, else a file of its folder whose name differs
// only in case, else "".
std::string ExistingPath(const std::string& candidate) {
  std::error_code ec;
  if (fs::is_regular_file(candidate, ec)) return candidate;
  const fs::path p(candidate);
  const fs::path dir = p.parent_path().empty() ? fs::path(".") : p.parent_path();
  const std::string want = p.filename().string();
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (SameNoCase(it->path().filename().string(), want) && it->is_regular_file(ec))
      return (p.parent_path() / it->path().filename()).string();
  }
  return {};
}

std::string Trimmed(const char* begin, const char* end) {
  auto blank = [](char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
  };
  while (begin < end && blank(*begin)) ++begin;
  while (end > begin && blank(end[-1])) --end;
  return std::string(begin, end);
}

// Start of a "/begin" written right before `name` (only blanks between) in
// `source`, or null.
const char* BeginBefore(const char* name, const Source& source) {
  const char* first = source.first;
  const char* p = name;
  while (p > first && (p[-1] == ' ' || p[-1] == '\t' || p[-1] == '\r' || p[-1] == '\n')) --p;
  if (p - first < 6) return nullptr;
  return SameNoCase(std::string_view(p - 6, 6), "/begin") ? p - 6 : nullptr;
}

bool CollectedKind(std::string_view keyword, BlockKind* kind) {
  if (keyword == "HEADER")
    *kind = BlockKind::kHeader;
  else if (keyword == "MOD_PAR")
    *kind = BlockKind::kModPar;
  else if (keyword == "MOD_COMMON")
    *kind = BlockKind::kModCommon;
  else
    return false;
  return true;
}

class Scanner {
 public:
  Scanner(const std::string& path, const KnownText& known)
      : main_path_(path), main_dir_(DirOf(path)), known_(known) {
    if (const char* root = std::getenv("QUORVEL_ROOT"); root != nullptr && *root != '\0')
      aml_dir_ = std::string(root) + "/Qvdd/A2L/AML/";
  }

  ScanResult Run() {
    if (!Open(main_path_, nullptr)) return std::move(result_);
    while (!failed_) {
      const Token t = Next();
      if (failed_) break;
      if (t.kind == Tk::kEof) {
        if (!frames_.empty()) Fail(QVA2LBlockParserBlockNotClosed, t, frames_.back().keyword);
        break;
      }
      if (t.kind == Tk::kBegin)
        OnBegin(t);
      else if (t.kind == Tk::kEnd)
        OnEnd(t);
    }
    if (failed_) {
      result_.blocks.clear();
      result_.modules.clear();
    }
    return std::move(result_);
  }

 private:
  Source& Cur() { return *stack_.back(); }

  void Fail(QVTEnumQVA2LBlockParserError error, const Token& at, std::string_view what) {
    if (failed_) return;
    failed_ = true;
    result_.error = error;
    const std::string file = stack_.empty() ? main_path_ : Cur().path;
    result_.error_text = file + ":" + std::to_string(at.line) + ": " + std::string(what);
  }

  // Opens `path` as the current file; `at` is the /include name (null for
  // the main file).
  bool Open(const std::string& path, const Token* at) {
    const Token none;
    const Token& where = at != nullptr ? *at : none;
    for (const Source* open : stack_)
      if (open->path == path) {
        Fail(QVA2LBlockParserIncludeLoop, where, "file includes itself: " + path);
        return false;
      }
    if (stack_.size() >= kMaxNestedFiles) {
      Fail(QVA2LBlockParserTooDeep, where, "more than 16 nested files");
      return false;
    }
    auto source = std::make_unique<Source>();
    if (!known_.path.empty() && path == known_.path) {
      source->first = known_.text.data();
      source->last = source->first + known_.text.size();
    } else if (!Load(path, source.get())) {
      Fail(at != nullptr ? QVA2LBlockParserIncludeMissing : QVA2LBlockParserFileNotReadable, where,
           "cannot read " + path);
      return false;
    }
    source->path = path;
    source->dir = DirOf(path);
    source->lexer = Lexer(source->first, source->last);
    stack_.push_back(source.get());
    files_.push_back(std::move(source));
    return true;
  }

  std::string Resolve(std::string name) const {
    for (char& c : name)
      if (c == '\\') c = '/';
    if (name.empty()) return {};
    if (name[0] == '/') return ExistingPath(name);
    for (std::string dir : {stack_.back()->dir, main_dir_, aml_dir_}) {
      for (char& c : dir)
        if (c == '\\') c = '/';
      std::string found = ExistingPath(dir + name);
      if (!found.empty()) return found;
    }
    return {};
  }

  void HandleInclude() {
    const Token name = Cur().lexer.Next();
    if (name.kind != Tk::kString && name.kind != Tk::kWord) {
      Fail(QVA2LBlockParserSyntax, name, "/include without a file name");
      return;
    }
    const std::string path = Resolve(std::string(name.text()));
    if (path.empty()) {
      Fail(QVA2LBlockParserIncludeMissing, name,
           "included file not found: " + std::string(name.text()));
      return;
    }
    (void)Open(path, &name);
  }

  // The next token, following /include and leaving files that ended.
  Token Next() {
    for (;;) {
      if (failed_) return Token{};
      const Token t = Cur().lexer.Next();
      if (t.kind == Tk::kInclude) {
        HandleInclude();
        continue;
      }
      if (t.kind == Tk::kEof && stack_.size() > 1) {
        stack_.pop_back();
        continue;
      }
      return t;
    }
  }

  bool InContainer() const { return frames_.empty() || frames_.back().container; }
  int EnclosingModule() const { return frames_.empty() ? 0 : frames_.back().module; }

  void Collect(BlockKind kind, std::string name, std::string text) {
    result_.blocks.push_back(FoundBlock{kind, std::move(name), std::move(text), EnclosingModule()});
  }

  void OnBegin(const Token& begin) {
    const Token name = Next();
    if (failed_) return;
    if (name.kind != Tk::kWord) {
      Fail(QVA2LBlockParserSyntax, name, "/begin without a keyword");
      return;
    }
    if (frames_.size() >= kMaxNestedBlocks) {
      Fail(QVA2LBlockParserTooDeep, name, "more than 64 nested blocks");
      return;
    }
    const std::string_view keyword = name.text();
    if (keyword == "A2ML") return ScanA2ml(name);
    if (keyword == "IF_DATA") return ScanIfData(name);
    Frame frame{std::string(keyword),
                &Cur(),
                name.p + name.len,
                EnclosingModule(),
                keyword == "PROJECT" || keyword == "MODULE",
                false,
                BlockKind::kHeader};
    frame.collect = InContainer() && CollectedKind(keyword, &frame.kind);
    if (keyword == "MODULE") {
      result_.modules.push_back(ModuleSpan{stack_.size() == 1 ? begin.line : 0, 0});
      frame.module = static_cast<int>(result_.modules.size());
    }
    frames_.push_back(std::move(frame));
  }

  void OnEnd(const Token& end_token) {
    const Token close = Next();
    if (failed_) return;
    if (close.kind != Tk::kWord && close.kind != Tk::kString) {
      Fail(QVA2LBlockParserSyntax, close, "/end without a keyword");
      return;
    }
    if (frames_.empty()) return;  // a stray /end: nothing to close
    const Frame frame = std::move(frames_.back());
    frames_.pop_back();
    const bool in_main = stack_.size() == 1 && frame.source == stack_.front();
    if (frame.keyword == "MODULE") {
      ModuleSpan& span = result_.modules[static_cast<std::size_t>(frame.module) - 1];
      span.last_line = in_main && span.first_line > 0 ? close.line : 0;
      if (span.last_line == 0) span.first_line = 0;
    }
    if (!frame.collect) return;
    const char* end = end_token.p;
    if (frame.source != &Cur() || end < frame.body || end > frame.source->last) {
      Fail(QVA2LBlockParserBlockAcrossFiles, close, frame.keyword + " ends in another file");
      return;
    }
    Collect(frame.kind, {}, Trimmed(frame.body, end));
  }

  // /begin A2ML: the body runs to the next /end, read as it is.
  void ScanA2ml(const Token& name) {
    const char* body = name.p + name.len;
    Token t;
    do {
      t = Cur().lexer.Next();
      if (t.kind == Tk::kEof) return Fail(QVA2LBlockParserBlockNotClosed, t, "A2ML");
    } while (t.kind != Tk::kEnd);
    const Token close = Cur().lexer.Next();
    if (close.kind != Tk::kWord && close.kind != Tk::kString)
      return Fail(QVA2LBlockParserSyntax, close, "/end without a keyword");
    if (InContainer()) Collect(BlockKind::kA2ml, {}, Trimmed(body, t.p));
  }

  // /begin IF_DATA name ... /end IF_DATA, nested blocks balanced; the text is
  // the whole block as written.
  void ScanIfData(const Token& keyword) {
    const char* start = BeginBefore(keyword.p, Cur());
    Token t = Cur().lexer.Next();
    std::string if_name;
    if (t.kind == Tk::kWord || t.kind == Tk::kString) {
      if_name = std::string(t.text());
      t = Cur().lexer.Next();
    }
    for (int depth = 0;; t = Cur().lexer.Next()) {
      if (t.kind == Tk::kEof) return Fail(QVA2LBlockParserBlockNotClosed, t, "IF_DATA");
      if (t.kind == Tk::kBegin) {
        if (static_cast<std::size_t>(++depth) + frames_.size() >= kMaxNestedBlocks)
          return Fail(QVA2LBlockParserTooDeep, t, "more than 64 nested blocks");
      } else if (t.kind == Tk::kEnd && depth-- == 0) {
        break;
      }
    }
    const Token close = Cur().lexer.Next();
    if (close.kind != Tk::kWord && close.kind != Tk::kString)
      return Fail(QVA2LBlockParserSyntax, close, "/end without a keyword");
    if (!InContainer() || if_name.empty()) return;
    const char* end = close.p + close.len;
    std::string text = start != nullptr
                           ? std::string(start, end)
                           : "/begin IF_DATA " + std::string(keyword.p + keyword.len, end);
    Collect(BlockKind::kIfData, std::move(if_name), std::move(text));
  }

  std::string main_path_;
  std::string main_dir_;
  const KnownText& known_;
  std::string aml_dir_;
  std::vector<std::unique_ptr<Source>> files_;  // every file opened, in order
  std::vector<Source*> stack_;                  // the files being read
  std::vector<Frame> frames_;                   // the blocks open
  ScanResult result_;
  bool failed_ = false;
};

}  // namespace

ScanResult ScanFile(const std::string& path, const KnownText& known) {
  return Scanner(path, known).Run();
}

}  // namespace a2lblock
