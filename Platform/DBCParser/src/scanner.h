// The lexer of DBC text: a cursor over the decoded text that skips blanks,
// line ends and comments (// to the end of the line, /* ... */), counts lines
// and reads the tokens the parser asks for: words, texts in quotes, numbers
// and single punctuation characters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "src/char_class.h"

namespace dbc {

// Outcome of reading a number.
enum class NumberStatus {
  kOk,
  kMissing,       // no number at the cursor (nothing consumed)
  kClamped,       // beyond a double's range; clamped to the largest double or 0
  kNotInteger,    // an integer was expected but the number has a fraction
  kOutOfRange,    // an integer does not fit the requested range
  kFloatWritten,  // an integer written with a fraction or exponent (.0, e+3)
};

class Scanner {
 public:
  explicit Scanner(std::string_view text)
      : begin_(text.data()), p_(text.data()), end_(text.data() + text.size()) {}

  // Skips blanks, line ends and comments. Records whether a line end was
  // crossed (NewlineBefore) and an unclosed /* comment (UnclosedComment).
  void SkipSpace();

  bool AtEnd() {
    SkipSpace();
    return p_ >= end_;
  }
  std::int32_t line() const { return line_; }
  // Where the next token starts (after blanks).
  const char* Here() {
    SkipSpace();
    return p_;
  }
  // True when the last SkipSpace crossed a line end (or the cursor is at the
  // start of the text).
  bool NewlineBefore() const { return newlineBefore_; }
  bool UnclosedComment() const { return unclosedComment_; }

  // The next byte after blanks (0 at the end of the text).
  unsigned char Peek() {
    SkipSpace();
    return p_ < end_ ? static_cast<unsigned char>(*p_) : 0;
  }
  // Consumes `c` when it is the next byte after blanks.
  bool Accept(char c) {
    SkipSpace();
    if (p_ < end_ && *p_ == c) {
      ++p_;
      return true;
    }
    return false;
  }
  // Reads a word (letters, digits, '_', bytes >= 0x80); empty when none.
  std::string_view ReadWord();
  // The word at the cursor, not consumed.
  std::string_view PeekWord();
  // Reads a text in double quotes into `out` (\" and \\ unescaped). Returns
  // false when no text starts at the cursor; sets `unterminated` when the
  // closing quote is missing (the cursor is then at the end of the text).
  bool ReadString(std::string& out, bool& unterminated);
  // Reads a number: optional sign ('+' or '-'), digits, fraction, exponent.
  NumberStatus ReadDouble(double& value);
  // Reads an integer in [min, max]; accepts a whole number written with a
  // fraction or exponent (kFloatWritten).
  NumberStatus ReadInteger(std::int64_t& value, std::int64_t min, std::int64_t max);
  // The text of the last number read (for diagnostics).
  std::string_view LastNumberText() const { return lastNumber_; }

  // Text from the cursor to the end of its line, for diagnostics (at most 40 bytes).
  std::string_view Excerpt();
  // Skips to the end of the current line.
  void SkipLine();
  // Skips to just after the next ';' outside quotes, or to the start of the
  // next line that begins with a word for which `isKeyword` is true. Returns
  // true when a ';' was found.
  template <typename IsKeyword>
  bool SkipStatement(IsKeyword isKeyword);

  // The line of the cursor before the last SkipSpace crossed line ends: the
  // line where the previous token ended.
  std::int32_t previousLine() const { return previousLine_; }
  // True when the rest of the cursor's line holds only words, commas and
  // blanks (as a continued list of names does).
  bool LineHoldsOnlyNames() const {
    for (const char* q = p_; q < end_ && *q != '\n'; ++q) {
      unsigned char c = static_cast<unsigned char>(*q);
      if (!Is(c, kWord) && !Is(c, kSpace) && c != ',') return false;
    }
    return true;
  }
  // True when the cursor is at the first byte of a line.
  bool AtColumnZero() const { return p_ == begin_ || p_[-1] == '\n'; }
  // True when the line holds more than blanks after the word at the cursor.
  bool LineContinuesAfterWord() const {
    const char* q = p_;
    while (q < end_ && Is(static_cast<unsigned char>(*q), kWord)) ++q;
    while (q < end_ && Is(static_cast<unsigned char>(*q), kSpace)) ++q;
    return q < end_ && *q != '\n';
  }

 private:
  const char* begin_;
  const char* p_;
  const char* end_;
  const char* skippedTo_ = nullptr;  // where the last SkipSpace stopped
  std::int32_t line_ = 1;
  std::int32_t previousLine_ = 1;
  bool newlineBefore_ = true;
  bool unclosedComment_ = false;
  std::string_view lastNumber_;
};

template <typename IsKeyword>
bool Scanner::SkipStatement(IsKeyword isKeyword) {
  std::string scratch;
  while (true) {
    unsigned char c = Peek();
    if (p_ >= end_) return false;
    if (NewlineBefore() && Is(c, kWord) && isKeyword(PeekWord())) return false;
    if (c == ';') {
      ++p_;
      return true;
    }
    if (c == '"') {
      bool unterminated = false;
      ReadString(scratch, unterminated);
      if (unterminated) return false;
      continue;
    }
    if (Is(c, kWord)) {
      ReadWord();
      continue;
    }
    ++p_;
  }
}

}  // namespace dbc
