// Hand-written lexer: character classes from a 256-entry table, keywords from
// the hash table of keywords.cc.
#include "lexer.h"

namespace asap2 {
namespace {

constexpr bool IsAsciiLetter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
constexpr bool IsAsciiDigit(int c) { return c >= '0' && c <= '9'; }

struct ClassTable {
  uint8_t v[256]{};
  constexpr ClassTable() {
    for (int c = 0; c < 256; ++c) {
      uint8_t k = 0;
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') k |= kClsSpace;
      // Every printable ASCII byte except the quote, and every byte from 0x80 up, belongs to a
      // word, so non-ASCII text stays inside words.
      if ((c > ' ' && c != '"' && c != 0x7F) || c >= 0x80) k |= kClsWord;
      if (IsAsciiLetter(c) || IsAsciiDigit(c) || c == '_' || c == '.' || c == '[' || c == ']')
        k |= kClsIdent;
      if (IsAsciiLetter(c) || c == '_') k |= kClsIdentStart;
      if (IsAsciiDigit(c)) k |= kClsDigit;
      if (IsAsciiDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == 'x' ||
          c == 'X' || c == '.' || c == '+' || c == '-')
        k |= kClsNumber;
      v[c] = k;
    }
  }
};
constexpr ClassTable kTable;

bool EqualsNoCase(const char* p, size_t n, const char* lower) {
  for (size_t i = 0; i < n; ++i) {
    char c = p[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    // Both strings must end together: "/BEGINX" fails because "/begin" ends at index 6.
    if (c != lower[i] || lower[i] == 0) return false;
  }
  return lower[n] == 0;
}

// An en dash (UTF-8 E2 80 93 or cp1252 0x96) directly before a digit.
size_t EnDashLength(const unsigned char* p) {
  // The zero byte that must follow the text ends these checks before they read past it.
  if (p[0] == 0xE2 && p[1] == 0x80 && p[2] == 0x93 && IsAsciiDigit(p[3])) return 3;
  if (p[0] == 0x96 && IsAsciiDigit(p[1])) return 1;
  return 0;
}

}  // namespace

const uint8_t kCharClass[256] = {
#define R(i) kTable.v[i]
#define R8(i) R(i), R(i + 1), R(i + 2), R(i + 3), R(i + 4), R(i + 5), R(i + 6), R(i + 7)
#define R64(i) \
  R8(i), R8(i + 8), R8(i + 16), R8(i + 24), R8(i + 32), R8(i + 40), R8(i + 48), R8(i + 56)
    R64(0), R64(64), R64(128), R64(192)
#undef R64
#undef R8
#undef R
};

bool Lexer::SkipSpaceAndComments(LexIssue* issue) {
  for (;;) {
    while (p_ < end_ && (kCharClass[static_cast<unsigned char>(*p_)] & kClsSpace)) {
      if (*p_ == '\n') ++line_;
      ++p_;
    }
    if (p_ + 1 < end_ && p_[0] == '/' && p_[1] == '*') {
      p_ += 2;
      for (;;) {
        if (p_ + 1 >= end_) {
          p_ = end_;
          *issue = LexIssue::kUnterminatedComment;
          return false;
        }
        if (p_[0] == '*' && p_[1] == '/') {
          p_ += 2;
          break;
        }
        // Only the first issue met is kept.
        if (p_[0] == '/' && p_[1] == '*' && *issue == LexIssue::kNone)
          *issue = LexIssue::kCommentInComment;
        if (*p_ == '\n') ++line_;
        ++p_;
      }
      continue;
    }
    if (p_ + 1 < end_ && p_[0] == '/' && p_[1] == '/') {
      while (p_ < end_ && *p_ != '\n') ++p_;
      continue;
    }
    return true;
  }
}

Token Lexer::Next() {
  Token t;
  if (!SkipSpaceAndComments(&t.issue) || p_ >= end_) {
    t.kind = Tk::kEof;
    t.line = line_;
    t.p = p_;
    return t;
  }
  t.line = line_;
  if (*p_ == '"') {
    const char* start = ++p_;
    for (;;) {
      if (p_ >= end_) {
        t.issue = LexIssue::kUnterminatedString;
        break;
      }
      char c = *p_;
      // A backslash keeps the next byte in the string, so \" does not end it; the bytes stay
      // undecoded in the token.
      if (c == '\\' && p_ + 1 < end_) {
        if (p_[1] == '\n') ++line_;
        p_ += 2;
        continue;
      }
      if (c == '"') {
        if (p_ + 1 < end_ && p_[1] == '"') {  // "" inside a string is one quote
          p_ += 2;
          continue;
        }
        break;
      }
      if (c == '\n') ++line_;
      ++p_;
    }
    t.kind = Tk::kString;
    t.p = start;
    t.len = static_cast<uint32_t>(p_ - start);
    if (p_ < end_) ++p_;  // closing quote
    return t;
  }
  const char* start = p_;
  while (p_ < end_ && (kCharClass[static_cast<unsigned char>(*p_)] & kClsWord)) {
    if (*p_ == '/' && p_ > start && (p_[1] == '*' || p_[1] == '/')) break;
    ++p_;
  }
  // A byte of no word class still advances the position, so the lexer never stalls on it.
  if (p_ == start) ++p_;  // a lone control byte: make it a word of its own
  t.p = start;
  t.len = static_cast<uint32_t>(p_ - start);
  auto u = reinterpret_cast<const unsigned char*>(start);
  if (*start == '/') {
    if (EqualsNoCase(start, t.len, "/begin")) {
      t.kind = Tk::kBegin;
      return t;
    }
    if (EqualsNoCase(start, t.len, "/end")) {
      t.kind = Tk::kEnd;
      return t;
    }
    if (EqualsNoCase(start, t.len, "/include")) {
      t.kind = Tk::kInclude;
      return t;
    }
  }
  uint8_t c0 = kCharClass[u[0]];
  bool numeric =
      (c0 & kClsDigit) ||
      ((u[0] == '-' || u[0] == '+' || u[0] == '.') && t.len > 1 &&
       (kCharClass[u[1]] & kClsDigit)) ||
      ((u[0] == '-' || u[0] == '+') && t.len > 2 && u[1] == '.' && (kCharClass[u[2]] & kClsDigit));
  // Example: cp1252 0x96 followed by "5" gives dash 1. The check below then starts after the dash,
  // and the token becomes a number marked en_dash.
  size_t dash = numeric ? 0 : EnDashLength(u);
  if (numeric || dash) {
    bool all = true;
    for (uint32_t i = static_cast<uint32_t>(dash); i < t.len; ++i)
      if (!(kCharClass[u[i]] & kClsNumber)) {
        all = false;
        break;
      }
    if (all) {
      t.kind = Tk::kNumber;
      t.en_dash = dash != 0;
      return t;
    }
  }
  t.kind = Tk::kWord;
  // Keywords are looked up only for words that start with a letter or underscore.
  if (c0 & kClsIdentStart) t.kw = LookupKeyword(t.text());
  return t;
}

}  // namespace asap2
