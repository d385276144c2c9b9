// The block lexer. Words break where the ASAP2 parser library's words break
// (blanks, quotes, the start of a comment), so both see the same tokens.
#include "block_lexer.h"

namespace a2lblock {
namespace {

constexpr bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// A character that may stand in a word: anything visible except the quote.
constexpr bool IsWordChar(unsigned char c) {
  return (c > ' ' && c != '"' && c != 0x7F) || c >= 0x80;
}

// Character classes looked up per character: the pass runs over every
// character of a large file.
struct CharClasses {
  bool plain_word[256] = {};    // word characters other than '/' (may start a comment)
  bool plain_string[256] = {};  // string characters that need no attention
  bool plain_blank[256] = {};   // blanks other than the line break
  constexpr CharClasses() {
    for (int c = 0; c < 256; ++c) {
      plain_word[c] = IsWordChar(static_cast<unsigned char>(c)) && c != '/';
      plain_string[c] = c != '"' && c != '\\' && c != '\n';
      plain_blank[c] = IsBlank(static_cast<char>(c)) && c != '\n';
    }
  }
};
constexpr CharClasses kClasses;

bool Is(const bool (&table)[256], char c) { return table[static_cast<unsigned char>(c)]; }

bool EqualsNoCase(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lower[i]) return false;
  }
  return true;
}

}  // namespace

void Lexer::SkipBlanksAndComments() {
  for (;;) {
    while (p_ < end_) {
      if (Is(kClasses.plain_blank, *p_))
        ++p_;
      else if (*p_ == '\n')
        ++line_, ++p_;
      else
        break;
    }
    if (end_ - p_ >= 2 && p_[0] == '/' && p_[1] == '*') {
      p_ += 2;
      while (p_ < end_ && !(end_ - p_ >= 2 && p_[0] == '*' && p_[1] == '/')) {
        if (*p_ == '\n') ++line_;
        ++p_;
      }
      p_ = end_ - p_ >= 2 ? p_ + 2 : end_;  // an open comment runs to the end
      continue;
    }
    if (end_ - p_ >= 2 && p_[0] == '/' && p_[1] == '/') {
      while (p_ < end_ && *p_ != '\n') ++p_;
      continue;
    }
    return;
  }
}

Token Lexer::Next() {
  SkipBlanksAndComments();
  Token t;
  t.line = line_;
  t.p = p_;
  if (p_ >= end_) return t;
  if (*p_ == '"') {
    const char* start = ++p_;
    while (p_ < end_) {
      if (Is(kClasses.plain_string, *p_)) {
        ++p_;
        continue;
      }
      if (*p_ == '\\' && end_ - p_ >= 2) {
        if (p_[1] == '\n') ++line_;
        p_ += 2;
        continue;
      }
      if (*p_ == '"') {
        if (end_ - p_ >= 2 && p_[1] == '"') {  // a doubled quote is one quote
          p_ += 2;
          continue;
        }
        break;
      }
      if (*p_ == '\n') ++line_;
      ++p_;
    }
    t.kind = Tk::kString;
    t.p = start;
    t.len = static_cast<std::uint32_t>(p_ - start);
    if (p_ < end_) ++p_;  // the closing quote
    return t;
  }
  const char* start = p_;
  for (;;) {
    while (p_ < end_ && Is(kClasses.plain_word, *p_)) ++p_;
    // A '/' inside a word ends it only where a comment starts.
    if (p_ >= end_ || *p_ != '/') break;
    if (p_ > start && end_ - p_ >= 2 && (p_[1] == '*' || p_[1] == '/')) break;
    ++p_;
  }
  if (p_ == start) ++p_;  // a lone control character is a word of its own
  t.p = start;
  t.len = static_cast<std::uint32_t>(p_ - start);
  t.kind = Tk::kWord;
  if (*start == '/') {
    if (EqualsNoCase(t.text(), "/begin"))
      t.kind = Tk::kBegin;
    else if (EqualsNoCase(t.text(), "/end"))
      t.kind = Tk::kEnd;
    else if (EqualsNoCase(t.text(), "/include"))
      t.kind = Tk::kInclude;
  }
  return t;
}

}  // namespace a2lblock
