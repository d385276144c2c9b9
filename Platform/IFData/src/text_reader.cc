/*
 * Splits IF_DATA text into tokens one at a time, holding a single lookahead token in peek_, and
 * turns words into range-checked numbers, texts and enum indices. Peek scans lazily through Scan,
 * which skips blanks and comments and counts newlines into line_; Next hands out the peeked token
 * and clears it, so the next Peek scans again. Failures go through Fail, which keeps only the
 * first error; once failed_ is set, Scan yields only kEnd tokens, so loops that stop at kEnd
 * finish. Tokens are string_views into the caller's text, which must outlive them. Notes collect
 * skipped unknown parts without stopping the read.
 */
#include "text_reader.h"

#include <cctype>
#include <limits>

namespace ifdata {
namespace {

// Only these six ASCII bytes separate tokens; every other byte, non-ASCII ones included, belongs
// to a word.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// Byte-wise ASCII case folding, so "/BEGIN" and "/End" are recognised; the unsigned char cast
// keeps tolower defined for bytes above 127.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// Quotes a token for a message, shortened so that a huge token stays readable.
std::string Quote(std::string_view text) {
  constexpr std::size_t kMax = 40;
  std::string out = "\"";
  if (text.size() <= kMax) {
    out.append(text);
  } else {
    // Backs the cut off past UTF-8 continuation bytes (10xxxxxx), so the shortened text never ends
    // inside a multi-byte character; the character that straddles byte 40 is dropped whole.
    std::size_t cut = kMax;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    out.append(text.substr(0, cut)).append("...");
  }
  return out + "\"";
}

}  // namespace

TextReader::TextReader(std::string_view text) : text_(text) {}

// Returns false only for an unclosed block comment. A // comment stops before its newline, so the
// blank branch still counts that line.
bool TextReader::SkipBlanksAndComments() {
  while (pos_ < text_.size()) {
    char c = text_[pos_];
    if (IsBlank(c)) {
      if (c == '\n') ++line_;
      ++pos_;
    } else if (text_.compare(pos_, 2, "/*") == 0) {
      int start = line_;
      std::size_t close = text_.find("*/", pos_ + 2);
      if (close == std::string_view::npos) return Fail(start, "comment not closed");
      for (std::size_t i = pos_; i < close; ++i) line_ += text_[i] == '\n';
      pos_ = close + 2;
    } else if (text_.compare(pos_, 2, "//") == 0) {
      while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
    } else {
      return true;
    }
  }
  return true;
}

void TextReader::Scan() {
  peek_ = Token{};
  has_peek_ = true;
  // After a failure, at the end of the text, or when a comment is not closed, the token stays kEnd
  // and carries the current line.
  if (failed_ || !SkipBlanksAndComments() || pos_ >= text_.size()) {
    peek_.line = line_;
    return;
  }
  peek_.line = line_;
  if (text_[pos_] == '"') {
    // A backslash skips the next byte, and a doubled quote is kept inside the string; e.g. "a""b"
    // gives the raw text a""b, which DecodeString turns into a"b.
    std::size_t i = pos_ + 1;
    while (i < text_.size()) {
      if (text_[i] == '\\' && i + 1 < text_.size()) {
        i += 2;
      } else if (text_[i] == '"' && i + 1 < text_.size() && text_[i + 1] == '"') {
        i += 2;
      } else if (text_[i] == '"') {
        break;
      } else {
        ++i;
      }
    }
    // An unclosed string records the error and yields kEnd, so the caller's loops stop.
    if (i >= text_.size()) {
      Fail(peek_.line, "string not closed");
      peek_ = Token{TokenKind::kEnd, {}, line_};
      return;
    }
    peek_.kind = TokenKind::kString;
    peek_.text = text_.substr(pos_ + 1, i - pos_ - 1);
    // Newlines inside a string still count toward line_, so later tokens report the right line.
    for (char c : peek_.text) line_ += c == '\n';
    pos_ = i + 1;
    return;
  }
  std::size_t start = pos_;
  while (pos_ < text_.size() && !IsBlank(text_[pos_]) && text_[pos_] != '"' &&
         !(pos_ > start && text_[pos_] == '/' && pos_ + 1 < text_.size() &&
           (text_[pos_ + 1] == '*' || text_[pos_ + 1] == '/')))
    ++pos_;
  peek_.text = text_.substr(start, pos_ - start);
  if (EqualsNoCase(peek_.text, "/begin")) {
    peek_.kind = TokenKind::kBegin;
  } else if (EqualsNoCase(peek_.text, "/end")) {
    peek_.kind = TokenKind::kBlockEnd;
  } else {
    peek_.kind = TokenKind::kWord;
  }
}

const Token& TextReader::Peek() {
  if (!has_peek_) Scan();
  return peek_;
}

Token TextReader::Next() {
  Token token = Peek();
  has_peek_ = false;
  return token;
}

bool TextReader::AtWord(std::string_view word) {
  const Token& token = Peek();
  return token.kind == TokenKind::kWord && token.text == word;
}

// Scans one token past "/begin" and then restores pos_, line_ and peek_, so nothing is consumed.
bool TextReader::AtBegin(std::string_view block) {
  if (Peek().kind != TokenKind::kBegin) return false;
  // Look past "/begin" without taking it.
  std::size_t pos = pos_;
  int line = line_;
  Token saved = peek_;
  has_peek_ = false;
  const Token& name = Peek();
  bool match = name.kind == TokenKind::kWord && name.text == block;
  pos_ = pos;
  line_ = line;
  peek_ = saved;
  has_peek_ = true;
  return match;
}

bool TextReader::TakeBegin(std::string& block) {
  Token begin = Next();
  if (begin.kind != TokenKind::kBegin)
    return Fail(begin.line, "/begin expected, found " + Describe(begin));
  Token name = Next();
  if (name.kind != TokenKind::kWord)
    return Fail(name.line, "a block name expected after /begin, found " + Describe(name));
  block.assign(name.text);
  return true;
}

// "/end" may be in any case, but the block name must match `block` exactly.
bool TextReader::ExpectEnd(std::string_view block) {
  Token end = Next();
  if (end.kind != TokenKind::kBlockEnd) {
    return Fail(end.line, "\"/end " + std::string(block) + "\" expected, found " + Describe(end));
  }
  Token name = Next();
  if (name.kind != TokenKind::kWord || name.text != block) {
    return Fail(name.line,
                "\"/end " + std::string(block) + "\" expected, found \"/end\" " + Describe(name));
  }
  return true;
}

// Example: "-0x1F" sets negative, switches to base 16, reads 1 and F (15) into 31, and gives -31.
bool TextReader::ParseNumber(std::string_view word, std::int64_t& value) {
  std::size_t i = 0;
  bool negative = false;
  if (i < word.size() && (word[i] == '+' || word[i] == '-')) negative = word[i++] == '-';
  int base = 10;
  // A word that is exactly "0x" stays base 10 and then fails on the 'x'.
  if (word.size() - i > 2 && word[i] == '0' && (word[i + 1] == 'x' || word[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  // An empty word or a lone sign is not a number.
  if (i >= word.size()) return false;
  std::uint64_t magnitude = 0;
  for (; i < word.size(); ++i) {
    int digit;
    char c = word[i];
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (base == 16 && std::isxdigit(static_cast<unsigned char>(c))) {
      // A hex letter's value comes from its lower-case form, e.g. 'B' gives 'b' - 'a' + 10 = 11.
      digit = std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
    } else {
      return false;
    }
    // Tested before each multiply, so the magnitude stays at most 2^40 * 16 + 15; uint64 can't
    // overflow and the int64 cast keeps the value. Any larger value is treated as not a number.
    if (magnitude > (std::uint64_t{1} << 40)) return false;  // far beyond any field
    magnitude = magnitude * base + digit;
  }
  value = negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
  return true;
}

bool TextReader::AtNumber() {
  std::int64_t value;
  const Token& token = Peek();
  return token.kind == TokenKind::kWord && ParseNumber(token.text, value);
}

bool TextReader::ReadSigned(const char* what, std::int64_t min, std::int64_t max,
                            std::int64_t& value) {
  // The token is consumed even when it is rejected; the message gives the allowed range.
  Token token = Next();
  if (token.kind != TokenKind::kWord || !ParseNumber(token.text, value) || value < min ||
      value > max) {
    return Fail(token.line, std::string(what) + ": a number from " + std::to_string(min) + " to " +
                                std::to_string(max) + " expected, found " + Describe(token));
  }
  return true;
}

// The unsigned readers rely on ReadSigned with a minimum of 0, so a negative word is rejected with
// the range in the message.
bool TextReader::ReadUnsigned(const char* what, std::uint64_t max, std::uint64_t& value) {
  std::int64_t signed_value = 0;
  if (!ReadSigned(what, 0, static_cast<std::int64_t>(max), signed_value)) return false;
  value = static_cast<std::uint64_t>(signed_value);
  return true;
}

bool TextReader::ReadU32(const char* what, std::uint32_t& value) {
  std::uint64_t wide = 0;
  if (!ReadUnsigned(what, std::numeric_limits<std::uint32_t>::max(), wide)) return false;
  value = static_cast<std::uint32_t>(wide);
  return true;
}

bool TextReader::ReadU8(const char* what, std::uint8_t& value) {
  std::uint64_t wide = 0;
  if (!ReadUnsigned(what, 255, wide)) return false;
  value = static_cast<std::uint8_t>(wide);
  return true;
}

bool TextReader::ReadI32(const char* what, std::int32_t& value) {
  std::int64_t wide = 0;
  if (!ReadSigned(what, std::numeric_limits<std::int32_t>::min(),
                  std::numeric_limits<std::int32_t>::max(), wide))
    return false;
  value = static_cast<std::int32_t>(wide);
  return true;
}

// A string is decoded, but a bare word is taken as written.
bool TextReader::ReadText(const char* what, std::string& text) {
  Token token = Next();
  if (token.kind == TokenKind::kString) {
    text = DecodeString(token.text);
    return true;
  }
  if (token.kind == TokenKind::kWord) {
    text.assign(token.text);
    return true;
  }
  return Fail(token.line, std::string(what) + ": a string expected, found " + Describe(token));
}

// Example: with names {"DAQ", "ODT"}, both "ODT" and "1" give 1, while "2" fails with "one of DAQ
// (0), ODT (1) expected". Name matching is case-sensitive.
bool TextReader::ReadEnum(const char* what, const std::vector<std::string_view>& names,
                          int& value) {
  Token token = Next();
  if (token.kind == TokenKind::kWord) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (token.text == names[i]) {
        value = static_cast<int>(i);
        return true;
      }
    }
    std::int64_t number = 0;
    if (ParseNumber(token.text, number) && number >= 0 &&
        number < static_cast<std::int64_t>(names.size())) {
      value = static_cast<int>(number);
      return true;
    }
  }
  std::string expected;
  for (std::size_t i = 0; i < names.size(); ++i) {
    expected += (i == 0 ? "" : ", ") + std::string(names[i]) + " (" + std::to_string(i) + ")";
  }
  return Fail(token.line,
              std::string(what) + ": one of " + expected + " expected, found " + Describe(token));
}

// For a block, /begin and /end are counted until they balance. After each /end, a following word
// is taken as that block's name without being compared.
void TextReader::SkipUnknown(const char* where) {
  Token first = Next();
  if (first.kind == TokenKind::kBegin) {
    Token name = Next();
    if (name.kind != TokenKind::kWord) {
      Fail(name.line, "a block name expected after /begin, found " + Describe(name));
      return;
    }
    Note(first.line, std::string(where) + ": unknown block " + Describe(name) + " skipped");
    int depth = 1;
    // Stopping at kEnd also ends the loop once a failure has turned every token into kEnd.
    while (depth > 0 && Peek().kind != TokenKind::kEnd) {
      TokenKind kind = Next().kind;
      if (kind == TokenKind::kBegin) ++depth;
      if (kind == TokenKind::kBlockEnd) {
        --depth;
        if (Peek().kind == TokenKind::kWord) (void)Next();
      }
    }
    // No second error is recorded if an earlier failure, such as an unclosed string, already ended
    // the scan.
    if (depth > 0 && !failed_) Fail(first.line, "block " + Describe(name) + " not closed");
    return;
  }
  // Only the numbers and strings after an unknown tag are skipped; a following non-numeric word is
  // left to be read as the next tag.
  Note(first.line, std::string(where) + ": unknown tag " + Describe(first) + " skipped");
  while (Peek().kind == TokenKind::kString || AtNumber()) (void)Next();
}

void TextReader::Note(int line, const std::string& text) {
  notes_.push_back("line " + std::to_string(line) + ": " + text);
}

// Only the first error is kept. The result is always false, so callers can write return Fail(...).
bool TextReader::Fail(int line, const std::string& text) {
  if (!failed_) {
    failed_ = true;
    error_ = "line " + std::to_string(line) + ": " + text;
  }
  return false;
}

std::string TextReader::Describe(const Token& token) const {
  switch (token.kind) {
    case TokenKind::kEnd:
      return "the end of the text";
    case TokenKind::kBegin:
      return "/begin";
    case TokenKind::kBlockEnd:
      return "/end";
    case TokenKind::kString:
      return "the string " + Quote(token.text);
    case TokenKind::kWord:
      break;
  }
  return Quote(token.text);
}

std::string TextReader::DecodeString(std::string_view raw) {
  std::string out;
  out.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    char c = raw[i];
    if (c == '\\' && i + 1 < raw.size() && (raw[i + 1] == '"' || raw[i + 1] == '\\')) {
      out += raw[++i];
    } else if (c == '"' && i + 1 < raw.size() && raw[i + 1] == '"') {
      out += '"';
      ++i;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace ifdata
