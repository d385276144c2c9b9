// TextReader: the tokens of IF_DATA text and the typed values read from them,
// shared by the CCP and NUX text parsers.
//
// Tokens: "/begin" and "/end" (any case), strings ("..." with \" \\ and ""
// inside), words (anything else between blanks). Comments (/* */ and //),
// blanks, tabs, CR and LF separate tokens. Every read that fails records
// "line N: what went wrong" and returns false; the parser then stops.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ifdata {

enum class TokenKind { kEnd, kBegin, kBlockEnd, kWord, kString };

struct Token {
  TokenKind kind = TokenKind::kEnd;
  std::string_view text;  // a word as written; a string without its quotes, undecoded
  int line = 1;
};

class TextReader {
 public:
  explicit TextReader(std::string_view text);

  // The next token, without taking it. kEnd at the end of the text.
  const Token& Peek();
  Token Next();
  // True when the next token is the word `word`.
  bool AtWord(std::string_view word);
  // True when the next tokens are "/begin" `block`.
  bool AtBegin(std::string_view block);
  // Takes "/begin" and returns the block name after it (false: none).
  bool TakeBegin(std::string& block);
  // Takes "/end" `block`.
  bool ExpectEnd(std::string_view block);

  // Typed values. `what` names the value in an error.
  bool ReadSigned(const char* what, std::int64_t min, std::int64_t max, std::int64_t& value);
  bool ReadUnsigned(const char* what, std::uint64_t max, std::uint64_t& value);
  bool ReadU32(const char* what, std::uint32_t& value);
  bool ReadU8(const char* what, std::uint8_t& value);
  bool ReadI32(const char* what, std::int32_t& value);
  // A string, or a bare word where a string is declared.
  bool ReadText(const char* what, std::string& text);
  // One of `names` (its index is the value) or the number of one.
  bool ReadEnum(const char* what, const std::vector<std::string_view>& names, int& value);
  // True when the next token is a word that reads as a number.
  bool AtNumber();

  // Skips what follows an unknown tag: the word and the numbers and strings
  // after it, or a whole /begin ... /end block. Adds a note.
  void SkipUnknown(const char* where);
  void Note(int line, const std::string& text);
  bool Fail(int line, const std::string& text);
  bool Fail(const std::string& text) { return Fail(Peek().line, text); }
  // "end of text", "/begin", "/end", the quoted word or string.
  std::string Describe(const Token& token) const;

  bool failed() const { return failed_; }
  const std::string& error() const { return error_; }
  std::vector<std::string>& notes() { return notes_; }

  // Decodes the escapes of a string token.
  static std::string DecodeString(std::string_view raw);
  // Parses a whole word as a number (decimal or 0x hex, optional sign).
  static bool ParseNumber(std::string_view word, std::int64_t& value);

 private:
  void Scan();
  bool SkipBlanksAndComments();

  std::string_view text_;
  std::size_t pos_ = 0;
  int line_ = 1;
  bool has_peek_ = false;
  Token peek_;
  bool failed_ = false;
  std::string error_;
  std::vector<std::string> notes_;
};

}  // namespace ifdata
