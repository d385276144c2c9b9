// Tokens of A2L text. The lexer works on raw bytes (all syntax is ASCII);
// texts are decoded only when a record field is filled.
#pragma once

#include <cstdint>
#include <string_view>

#include "keywords.h"

namespace asap2 {

enum class Tk : uint8_t { kEof, kBegin, kEnd, kInclude, kWord, kNumber, kString };

// Problems the lexer met while producing a token (reported by the parser).
enum class LexIssue : uint8_t {
  kNone,
  kUnterminatedComment,  // the token is kEof
  kUnterminatedString,   // the string runs to the end of the text
  kCommentInComment,     // "/*" inside a block comment (before this token)
};

struct Token {
  Tk kind = Tk::kEof;
  LexIssue issue = LexIssue::kNone;
  bool en_dash = false;     // number written with an en dash as its minus sign
  Kw kw = Kw::kNone;        // for kWord
  int32_t line = 0;         // 1-based
  const char* p = nullptr;  // text (for strings: between the quotes)
  uint32_t len = 0;
  std::string_view text() const { return {p, len}; }
};

// Character classes of the lexer, one byte per character.
enum : uint8_t {
  kClsSpace = 1,
  kClsWord = 2,        // may appear in a word (identifier, number, keyword)
  kClsIdent = 4,       // standard identifier character: A-Z a-z 0-9 _ . [ ]
  kClsIdentStart = 8,  // A-Z a-z _
  kClsDigit = 16,
  kClsNumber = 32,  // may appear in a number: 0-9 a-f A-F x X . + -
};
extern const uint8_t kCharClass[256];

class Lexer {
 public:
  // [begin, end) must be followed by a zero byte.
  Lexer(const char* begin, const char* end, int32_t first_line = 1)
      : p_(begin), end_(end), line_(first_line) {}

  Token Next();
  const char* pos() const { return p_; }
  int32_t line() const { return line_; }

 private:
  bool SkipSpaceAndComments(LexIssue* issue);

  const char* p_;
  const char* end_;
  int32_t line_;
};

}  // namespace asap2
