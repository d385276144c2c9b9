// A2ML parser: recursive descent over the A2ML grammar (struct, taggedstruct,
// taggedunion, enum, block, arrays, repetition, named type references) into an
// intermediate type graph, then into the node tree handed to the importer.
#include "a2ml.h"

#include <cstring>
#include <list>
#include <map>
#include <memory>
#include <vector>

namespace asap2 {
namespace {

// The depth limit bounds ParseType's nesting; the include limit counts every /include of one
// parse, nested ones included.
constexpr int kMaxAmlDepth = 64;
constexpr int kMaxAmlIncludes = 8;

// ---- tokens -------------------------------------------------------------------

enum class At { kEof, kIdent, kNumber, kString, kPunct, kInclude, kBad };

// The text views the lexer's source, so a token is valid only as long as that text is kept alive.
struct AToken {
  At kind = At::kEof;
  std::string_view text;
  int32_t line = 0;
};

class AmlLexer {
 public:
  // line is the number of the text's first line in the enclosing file; newlines inside strings and
  // comments advance it.
  AmlLexer(std::string_view text, int32_t line)
      : p_(text.data()), end_(text.data() + text.size()), line_(line) {}

  // A string token's text leaves out both quotes; a number may carry a sign only when a digit
  // follows and may contain letters, so "0x1F" and "-5" are each one token, while "-x" gives a
  // one-character kBad token.
  AToken Next() {
    Skip();
    AToken t;
    t.line = line_;
    if (p_ >= end_) return t;
    const char* s = p_;
    char c = *p_;
    if (c == '"') {
      ++p_;
      while (p_ < end_ && *p_ != '"') {
        // A backslash takes the next character with it, so an escaped quote does not end the
        // string.
        if (*p_ == '\\' && p_ + 1 < end_) ++p_;
        if (*p_ == '\n') ++line_;
        ++p_;
      }
      t.kind = At::kString;
      t.text = std::string_view(s + 1, static_cast<size_t>(p_ - s - 1));
      // An unterminated string runs to the end of the text with no closing quote to skip.
      if (p_ < end_) ++p_;
      return t;
    }
    if (IsIdentStart(c)) {
      while (p_ < end_ && (IsIdentStart(*p_) || IsDigit(*p_))) ++p_;
      t.kind = At::kIdent;
    } else if (IsDigit(c) || ((c == '-' || c == '+') && p_ + 1 < end_ && IsDigit(p_[1]))) {
      ++p_;
      while (p_ < end_ && (IsIdentStart(*p_) || IsDigit(*p_))) ++p_;
      t.kind = At::kNumber;
    } else if (c == '/' && end_ - p_ >= 8 && Lower(p_, 8) == "/include") {
      p_ += 8;
      t.kind = At::kInclude;
    } else if (std::strchr("{}()[];*=,", c)) {
      ++p_;
      t.kind = At::kPunct;
    } else {
      ++p_;
      t.kind = At::kBad;
    }
    t.text = std::string_view(s, static_cast<size_t>(p_ - s));
    return t;
  }

 private:
  static bool IsIdentStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
  }
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
  static std::string Lower(const char* p, size_t n) {
    std::string s(p, n);
    for (char& c : s)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
  }
  // Repeats until no whitespace or comment is left, so comments and blanks may follow each other
  // in any order.
  void Skip() {
    for (;;) {
      while (p_ < end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\r' || *p_ == '\n')) {
        if (*p_ == '\n') ++line_;
        ++p_;
      }
      if (end_ - p_ >= 2 && p_[0] == '/' && p_[1] == '*') {
        p_ += 2;
        while (end_ - p_ >= 2 && !(p_[0] == '*' && p_[1] == '/')) {
          if (*p_ == '\n') ++line_;
          ++p_;
        }
        // An unterminated block comment swallows the rest of the text.
        p_ = end_ - p_ >= 2 ? p_ + 2 : end_;
        continue;
      }
      if (end_ - p_ >= 2 && p_[0] == '/' && p_[1] == '/') {
        while (p_ < end_ && *p_ != '\n') ++p_;
        continue;
      }
      return;
    }
  }
  const char* p_;
  const char* end_;
  int32_t line_;
};

// ---- type graph ------------------------------------------------------------------

struct AType;

// array_size is the product of all dimensions; repeated marks the "(type)*" form.
struct AMember {
  AType* type = nullptr;
  int32_t array_size = 1;
  bool repeated = false;
};

struct ATag {
  std::string tag;
  AMember member;  // type null: a tag without a value
  bool repeated = false;
  bool block = false;
};

// data_type is the index into PredefinedType's names; built and building let ChildrenOf share one
// child list per type and stop recursion into a type still being built.
struct AType {
  int32_t kind = kAsap2AmlPredefined;
  int32_t data_type = 0;
  std::string name;
  bool reference = false;  // "struct Name;" without a body
  std::vector<AMember> members;
  std::vector<ATag> tags;
  std::vector<std::pair<std::string, int32_t>> enumerators;
  const Asap2AmlChildren* built = nullptr;
  bool building = false;
};

struct Decl {
  bool block;
  std::string tag;
  AMember member;
};

class AmlParser {
 public:
  AmlParser(Arena& arena, const AmlIncludeLoader& loader) : arena_(arena), loader_(loader) {}

  bool ParseText(std::string_view text, int32_t line) {
    AmlLexer lex(text, line);
    lex_stack_.push_back(&lex);
    bool ok = ParseDecls();
    lex_stack_.pop_back();
    return ok;
  }

  const Asap2AmlNode* Build();

  std::string error_token;
  int32_t error_line = 0;

 private:
  // One token of lookahead: Next hands out a token left by Peek before asking the active lexer,
  // the top of lex_stack_.
  AToken Next() {
    if (has_look_) {
      has_look_ = false;
      return look_;
    }
    return lex_stack_.back()->Next();
  }
  const AToken& Peek() {
    if (!has_look_) {
      look_ = lex_stack_.back()->Next();
      has_look_ = true;
    }
    return look_;
  }
  // Only the first failure is kept, cut to 64 characters; it returns false so callers can write
  // "return Fail(t)".
  bool Fail(const AToken& t) {
    if (error_token.empty()) {
      error_token = t.kind == At::kEof ? std::string("<end>") : std::string(t.text.substr(0, 64));
      error_line = t.line;
    }
    return false;
  }
  // A missing ';' before '}' is accepted; at the end of the text every open
  // definition is closed (and the text reported as not understood).
  bool Expect(char c) {
    const AToken& p = Peek();
    if (p.kind == At::kEof) {
      Fail(p);
      // At the end of the text the missing character counts as found, so open definitions close;
      // the recorded error still makes the result fail.
      return true;
    }
    // A ';' is not consumed when '}' follows, which accepts a last member without its ';'.
    if (c == ';' && IsPunct(p, '}')) return true;
    AToken t = Next();
    if (t.kind == At::kPunct && t.text[0] == c) return true;
    return Fail(t);
  }
  bool IsPunct(const AToken& t, char c) { return t.kind == At::kPunct && t.text[0] == c; }

  bool ParseDecls();
  AType* ParseType(int depth);
  bool ParseMember(AMember* m, int depth);
  bool ParseArrays(AMember* m);
  bool ParseTagged(AType* t, bool is_union, int depth);
  bool ParseBlockDef(ATag* tag, int depth);
  bool ParseEnum(AType* t);
  AType* NewType() {
    types_.push_back(std::make_unique<AType>());
    return types_.back().get();
  }
  AType* Resolve(AType* t);
  const Asap2AmlChildren* ChildrenOf(AType* t);
  Asap2AmlNode* NodeForMember(const AMember& m);
  Asap2AmlNode* NodeForTag(const ATag& tag);
  const char* Str(std::string_view s) {
    char* p = static_cast<char*>(arena_.Allocate(s.size() + 1));
    std::memcpy(p, s.data(), s.size());
    return p;
  }

  Arena& arena_;
  const AmlIncludeLoader& loader_;
  std::vector<std::unique_ptr<AType>> types_;
  std::vector<Decl> decls_;
  // Keyed by kind and name, so "struct X" and "enum X" do not collide; a later definition of the
  // same key replaces the earlier.
  std::map<std::pair<int32_t, std::string>, AType*> named_;
  // A list never moves its strings, so the views held by lexers and tokens into earlier texts stay
  // valid as more are added.
  std::list<std::string> texts_;  // keeps included texts alive
  // The lexers are locals of ParseText and ParseDecls and are popped before those return.
  std::vector<AmlLexer*> lex_stack_;
  AToken look_;
  bool has_look_ = false;
  int includes_ = 0;
};

// The index is the data_type: char is 0, int 1, and so on to uint64 at 9.
int32_t PredefinedType(std::string_view w) {
  static const char* const kNames[] = {"char",  "int",    "long",  "uchar", "uint",
                                       "ulong", "double", "float", "int64", "uint64"};
  for (int32_t i = 0; i < 10; ++i)
    if (w == kNames[i]) return i;
  return -1;
}

bool AmlParser::ParseDecls() {
  for (;;) {
    AToken t = Peek();
    if (t.kind == At::kEof) return true;
    // An included text is parsed by a nested ParseDecls on its own lexer, so its declarations join
    // decls_ in the order met.
    if (t.kind == At::kInclude) {
      (void)Next();
      AToken name = Next();
      if (name.kind != At::kString && name.kind != At::kIdent) return Fail(name);
      if (++includes_ > kMaxAmlIncludes) return Fail(name);
      std::string text = loader_(std::string(name.text));
      // An empty loaded text is taken as an include that could not be read.
      if (text.empty()) return Fail(name);
      texts_.push_back(std::move(text));
      AmlLexer lex(texts_.back(), 1);
      lex_stack_.push_back(&lex);
      bool ok = ParseDecls();
      lex_stack_.pop_back();
      // The inner parse ends having peeked the included text's end token; dropping it lets the
      // outer lexer go on.
      has_look_ = false;
      if (!ok) return false;
      continue;
    }
    if (IsPunct(t, ';')) {
      (void)Next();
      continue;
    }
    Decl d;
    if (t.kind == At::kIdent && t.text == "block") {
      ATag tag;
      if (!ParseBlockDef(&tag, 0)) return false;
      d.block = true;
      d.tag = tag.tag;
      d.member = tag.member;
    } else {
      d.block = false;
      d.member.type = ParseType(0);
      if (!d.member.type) return false;
    }
    if (!Expect(';')) return false;
    decls_.push_back(std::move(d));
  }
}

// A predefined word yields a fresh type each time; "struct Name" without a body yields a reference
// resolved later, while a body-less type without a name fails.
AType* AmlParser::ParseType(int depth) {
  if (depth > kMaxAmlDepth) {
    Fail(Peek());
    return nullptr;
  }
  AToken t = Next();
  if (t.kind != At::kIdent) {
    Fail(t);
    return nullptr;
  }
  int32_t pre = PredefinedType(t.text);
  if (pre >= 0) {
    AType* p = NewType();
    p->data_type = pre;
    return p;
  }
  AType* type = NewType();
  if (t.text == "struct")
    type->kind = kAsap2AmlStruct;
  else if (t.text == "taggedstruct")
    type->kind = kAsap2AmlTaggedStruct;
  else if (t.text == "taggedunion")
    type->kind = kAsap2AmlTaggedUnion;
  else if (t.text == "enum")
    type->kind = kAsap2AmlEnum;
  else {
    Fail(t);
    return nullptr;
  }
  if (Peek().kind == At::kIdent) type->name = std::string(Next().text);
  if (!IsPunct(Peek(), '{')) {
    if (type->name.empty()) {
      Fail(Peek());
      return nullptr;
    }
    type->reference = true;
    return type;
  }
  (void)Next();
  bool ok = true;
  switch (type->kind) {
    case kAsap2AmlStruct:
      // Stray ';' are skipped; at the end of the text the failure is recorded and the partial
      // struct is kept.
      while (ok && !IsPunct(Peek(), '}')) {
        if (Peek().kind == At::kEof) {
          Fail(Peek());
          break;
        }
        if (IsPunct(Peek(), ';')) {
          (void)Next();
          continue;
        }
        AMember m;
        ok = ParseMember(&m, depth + 1) && Expect(';');
        if (ok) type->members.push_back(m);
      }
      break;
    case kAsap2AmlTaggedStruct:
    case kAsap2AmlTaggedUnion:
      ok = ParseTagged(type, type->kind == kAsap2AmlTaggedUnion, depth + 1);
      break;
    case kAsap2AmlEnum:
      ok = ParseEnum(type);
      break;
  }
  if (!ok || !Expect('}')) return nullptr;
  // Types are registered only after their body, but references are resolved only at Build, so a
  // use may come before its definition.
  if (!type->name.empty()) named_[{type->kind, type->name}] = type;
  return type;
}

bool AmlParser::ParseArrays(AMember* m) {
  while (IsPunct(Peek(), '[')) {
    (void)Next();
    AToken n = Next();
    if (n.kind != At::kNumber) return Fail(n);
    // strtol with base 0 reads "0x10" as 16; dimensions multiply, so [2][3] gives 6, and a factor
    // outside 1..999999 is ignored.
    long v = std::strtol(std::string(n.text).c_str(), nullptr, 0);
    if (v > 0 && v < 1000000 && m->array_size < 1000000) m->array_size *= static_cast<int32_t>(v);
    if (!Expect(']')) return false;
  }
  return true;
}

// "(type[dims])*" marks the member repeated; otherwise the type is followed directly by its
// dimensions.
bool AmlParser::ParseMember(AMember* m, int depth) {
  if (IsPunct(Peek(), '(')) {
    (void)Next();
    m->type = ParseType(depth);
    if (!m->type || !ParseArrays(m) || !Expect(')') || !Expect('*')) return false;
    m->repeated = true;
    return true;
  }
  m->type = ParseType(depth);
  return m->type && ParseArrays(m);
}

bool AmlParser::ParseBlockDef(ATag* tag, int depth) {
  (void)Next();  // "block"
  AToken name = Next();
  if (name.kind != At::kString) return Fail(name);
  tag->tag = std::string(name.text);
  tag->block = true;
  return ParseMember(&tag->member, depth);
}

// Reaching the end of the text records the failure but returns true, so the tags read so far are
// kept.
bool AmlParser::ParseTagged(AType* type, bool is_union, int depth) {
  while (!IsPunct(Peek(), '}')) {
    AToken t = Peek();
    if (t.kind == At::kEof) {
      Fail(t);
      return true;
    }
    if (IsPunct(t, ';')) {
      (void)Next();
      continue;
    }
    ATag tag;
    bool paren = false;
    if (!is_union && IsPunct(t, '(')) {
      (void)Next();
      paren = true;
      t = Peek();
    }
    if (t.kind == At::kIdent && t.text == "block") {
      if (!ParseBlockDef(&tag, depth)) return false;
    } else if (t.kind == At::kString) {
      (void)Next();
      tag.tag = std::string(t.text);
      const AToken& n = Peek();
      // A tag directly followed by ';', or by ')' in the parenthesised form, is a tag without a
      // value.
      if (!IsPunct(n, ';') && !(paren && IsPunct(n, ')'))) {
        if (!ParseMember(&tag.member, depth)) return false;
      }
    } else {
      return Fail(t);
    }
    if (paren) {
      // The older form ends the member with its own ';' inside the
      // parentheses: ("TAG" member;)*;
      if (IsPunct(Peek(), ';')) (void)Next();
      if (!Expect(')') || !Expect('*')) return false;
      tag.repeated = true;
    }
    // A repeated member, as in "TAG" (uint)*, makes the tag itself repeated.
    if (tag.member.repeated) tag.repeated = true;
    if (!Expect(';')) return false;
    type->tags.push_back(std::move(tag));
  }
  return true;
}

// Values continue from the previous one: "A", "B" = 5, "C" gives 0, 5 and 6; commas are skipped
// and the closing '}' is left for ParseType.
bool AmlParser::ParseEnum(AType* type) {
  int32_t next_value = 0;
  while (!IsPunct(Peek(), '}') && Peek().kind != At::kEof) {
    AToken t = Next();
    if (IsPunct(t, ',')) continue;
    if (t.kind != At::kString) return Fail(t);
    int32_t value = next_value;
    if (IsPunct(Peek(), '=')) {
      (void)Next();
      AToken n = Next();
      if (n.kind != At::kNumber) return Fail(n);
      value = static_cast<int32_t>(std::strtol(std::string(n.text).c_str(), nullptr, 0));
    }
    type->enumerators.emplace_back(std::string(t.text), value);
    next_value = value + 1;
  }
  return true;
}

// ---- tree ------------------------------------------------------------------------

AType* AmlParser::Resolve(AType* t) {
  // Follows at most eight references; a name with no definition of the same kind leaves the
  // reference itself, which ChildrenOf treats as having no children.
  for (int i = 0; t && t->reference && i < 8; ++i) {
    auto it = named_.find({t->kind, t->name});
    if (it == named_.end()) return t;
    t = it->second;
  }
  return t;
}

Asap2AmlNode* AmlParser::NodeForMember(const AMember& m) {
  AType* t = Resolve(m.type);
  auto* n = arena_.New<Asap2AmlNode>();
  n->kind = t->kind;
  // For a non-predefined type the data type repeats the kind.
  n->data_type = t->kind == kAsap2AmlPredefined ? t->data_type : t->kind;
  n->array_size = m.array_size;
  n->type_name = t->name.empty() ? nullptr : Str(t->name);
  n->flags = m.repeated ? kAsap2AmlRepeated : 0;
  n->blob_offset = -1;
  n->children = ChildrenOf(t);
  return n;
}

Asap2AmlNode* AmlParser::NodeForTag(const ATag& tag) {
  Asap2AmlNode* n;
  if (tag.member.type) {
    n = NodeForMember(tag.member);
  } else {
    n = arena_.New<Asap2AmlNode>();
    n->array_size = 1;
    n->blob_offset = -1;
  }
  n->name = Str(tag.tag);
  n->kind = tag.block ? kAsap2AmlBlock : kAsap2AmlTag;
  if (tag.repeated) n->flags |= kAsap2AmlRepeated;
  return n;
}

const Asap2AmlChildren* AmlParser::ChildrenOf(AType* t) {
  t = Resolve(t);
  if (!t || t->kind == kAsap2AmlPredefined || t->reference) return nullptr;
  // building is only set after built, so a type reached again while its children are still being
  // added gets its own unfinished holder, making the tree cyclic.
  if (t->built || t->building) return t->built;
  t->building = true;
  auto* holder = arena_.New<Asap2AmlChildren>();
  holder->kind = t->kind;
  holder->type_name = t->name.empty() ? nullptr : Str(t->name);
  t->built = holder;
  const Asap2AmlNode* head = nullptr;
  const Asap2AmlNode** tail = &head;
  auto append = [&](Asap2AmlNode* n) {
    *tail = n;
    tail = &n->next;
    ++holder->count;
  };
  switch (t->kind) {
    case kAsap2AmlStruct:
      for (const AMember& m : t->members) {
        AType* mt = Resolve(m.type);
        bool tagged = mt->kind == kAsap2AmlTaggedStruct || mt->kind == kAsap2AmlTaggedUnion;
        // A tagged member used once has its tags inlined as the struct's own children; one already
        // being built falls back to an ordinary member node.
        if (tagged && m.array_size == 1 && !mt->building) {
          // The tags of a tagged member are the struct's named elements.
          mt->building = true;
          for (const ATag& tag : mt->tags) append(NodeForTag(tag));
          mt->building = false;
        } else {
          append(NodeForMember(m));
        }
      }
      break;
    case kAsap2AmlTaggedStruct:
    case kAsap2AmlTaggedUnion:
      for (const ATag& tag : t->tags) append(NodeForTag(tag));
      break;
    case kAsap2AmlEnum:
      for (const auto& [name, value] : t->enumerators) {
        auto* n = arena_.New<Asap2AmlNode>();
        n->name = Str(name);
        n->kind = kAsap2AmlEnumerator;
        // An enumerator's value is carried in array_size.
        n->array_size = value;
        n->blob_offset = -1;
        append(n);
      }
      break;
  }
  holder->first = head;
  t->building = false;
  return holder;
}

// Nodes follow decls_ order, top-level blocks becoming block nodes named by their tag.
const Asap2AmlNode* AmlParser::Build() {
  const Asap2AmlNode* head = nullptr;
  const Asap2AmlNode** tail = &head;
  for (const Decl& d : decls_) {
    Asap2AmlNode* n;
    if (d.block) {
      ATag tag;
      tag.tag = d.tag;
      tag.member = d.member;
      tag.block = true;
      n = NodeForTag(tag);
    } else {
      n = NodeForMember(d.member);
    }
    *tail = n;
    tail = &n->next;
  }
  return head;
}

// Folds only ASCII a–z when no_case is set; texts of different length never match.
bool EqualName(std::string_view a, std::string_view b, bool no_case) {
  if (a.size() != b.size()) return false;
  if (!no_case) return a == b;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

AmlResult BuildAmlTree(std::string_view text, int32_t first_line, Arena& arena,
                       const AmlIncludeLoader& load_include) {
  AmlParser parser(arena, load_include);
  AmlResult r;
  // Parse functions can return true after recording an error at the end of the text, so success
  // also needs an empty error_token; the tree is built from whatever declarations completed either
  // way.
  r.ok = parser.ParseText(text, first_line) && parser.error_token.empty();
  r.tree = parser.Build();
  r.error_token = parser.error_token;
  r.error_line = parser.error_line;
  return r;
}

// Searches one sibling list only, not the children, and returns the first match.
const Asap2AmlNode* FindAmlNode(const Asap2AmlNode* first, std::string_view name, bool no_case) {
  for (const Asap2AmlNode* n = first; n; n = n->next)
    if (n->name && EqualName(n->name, name, no_case)) return n;
  return nullptr;
}

}  // namespace asap2
