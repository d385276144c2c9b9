// Tokens of A2L text as far as the block structure needs them: /begin, /end,
// /include, words and strings. Comments ("/* */" and "//") and blanks are
// skipped; a string runs to its closing quote ("\x" and a doubled quote are
// part of it), so neither hides nor invents a block keyword.
#pragma once

#include <cstdint>
#include <string_view>

namespace a2lblock {

enum class Tk : std::uint8_t { kEof, kBegin, kEnd, kInclude, kWord, kString };

struct Token {
  Tk kind = Tk::kEof;
  std::int32_t line = 0;    // 1-based line where the token starts
  const char* p = nullptr;  // first character (for strings: after the quote)
  std::uint32_t len = 0;    // length (for strings: without the quotes)
  std::string_view text() const { return {p, len}; }
};

class Lexer {
 public:
  Lexer() = default;
  // [begin, end) is the text; the lexer never reads past `end`.
  Lexer(const char* begin, const char* end) : p_(begin), end_(end) {}

  Token Next();

 private:
  void SkipBlanksAndComments();

  const char* p_ = nullptr;
  const char* end_ = nullptr;
  std::int32_t line_ = 1;
};

}  // namespace a2lblock
