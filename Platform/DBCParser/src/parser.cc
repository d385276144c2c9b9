// Statement dispatch, token helpers and the header statements (VERSION, NS_,
// BS_, BU_) of the DBC parser.
#include "src/parser.h"

#include <cstdio>

#include "src/terms.h"

namespace dbc {

// Each ParseStatement call reads one statement or skips a bad one, so every pass moves the cursor
// forward.
void Parser::Run() {
  while (!reporter_.stopped() && !scanner_.AtEnd()) ParseStatement();
  // Checked once at the end, because a comment that is still open has run to the end of the text.
  if (scanner_.UnclosedComment()) reporter_.Report(Diag::kUnterminatedComment, scanner_.line());
}

bool Parser::RunUntil(const char* limit) {
  while (!reporter_.stopped() && !scanner_.AtEnd()) {
    // A statement that began before `limit` and ran past it leaves the cursor beyond `limit`,
    // which returns false.
    if (scanner_.Here() >= limit) return scanner_.Here() == limit;
    ParseStatement();
  }
  return false;
}

void Parser::ParseStatement() {
  statementLine_ = scanner_.line();
  unsigned char c = scanner_.Peek();
  if (!Is(c, kWord)) {
    // Control characters are named by their code, because their excerpt would not print.
    if (c < 0x20 || c == 0x7F) {
      char code[8];
      std::snprintf(code, sizeof code, "%u", c);
      reporter_.Report(Diag::kBadCharacter, statementLine_, {code});
    } else {
      reporter_.Report(Diag::kUnexpectedText, statementLine_, {scanner_.Excerpt()});
    }
    // Skips to the ';' or to the next line that starts with a keyword.
    Recover(Keyword::kNone);
    return;
  }
  std::string_view word = scanner_.ReadWord();
  // Kept so that every diagnostic of this statement can name its keyword.
  statement_ = word;
  Keyword keyword = LookupKeyword(word);
  bool ok = true;
  switch (keyword) {
    case Keyword::kVersion:
      ok = ParseVersion();
      break;
    case Keyword::kNewSymbols:
      ok = ParseNewSymbols();
      break;
    case Keyword::kBitTiming:
      ok = ParseBitTiming();
      break;
    case Keyword::kNodes:
      ok = ParseNodes();
      break;
    case Keyword::kMessage:
      ok = ParseMessage();
      break;
    case Keyword::kSignal:
      ok = ParseSignal();
      break;
    case Keyword::kComment:
      ok = ParseComment();
      break;
    case Keyword::kAttributeDefinition:
      ok = ParseAttributeDefinition();
      break;
    case Keyword::kAttributeDefault:
      ok = ParseAttributeDefault();
      break;
    case Keyword::kAttributeValue:
      ok = ParseAttributeValue();
      break;
    case Keyword::kValueDescription:
      ok = ParseValueDescription();
      break;
    case Keyword::kValueTable:
      ok = ParseValueTable();
      break;
    case Keyword::kSignalValueType:
      ok = ParseSignalValueType();
      break;
    case Keyword::kTransmitters:
      ok = ParseTransmitters();
      break;
    case Keyword::kMultiplexValue:
      ok = ParseMultiplexValue();
      break;
    // Environment variables are read up to their ';' and not reported, like the other skipped
    // keywords.
    case Keyword::kEnvironmentVariable:
    case Keyword::kSkipped:
      ok = ParseSkipped();
      break;
    // An unknown word is reported, and Recover then skips it like any failed statement.
    case Keyword::kNone:
      reporter_.Report(Diag::kUnknownStatement, statementLine_, {word});
      ok = false;
      break;
  }
  // A statement function that failed has already reported its error, so Recover only moves the
  // cursor.
  if (!ok) Recover(keyword);
}

// After an error: BO_ and SG_ end at their line; every other statement at its
// ';' or at the next line that starts with a keyword.
void Parser::Recover(Keyword keyword) {
  // BO_ and SG_ are line statements with no ';', so recovery ends at their line. Skipping to a ';'
  // would swallow the signals that follow.
  if (keyword == Keyword::kMessage || keyword == Keyword::kSignal) {
    if (keyword == Keyword::kMessage) haveMessage_ = false;
    scanner_.SkipSpace();
    // When the failing token already starts the next line, nothing more is skipped.
    if (!scanner_.NewlineBefore()) scanner_.SkipLine();
    return;
  }
  scanner_.SkipStatement([this](std::string_view w) { return IsStatementKeyword(w); });
}

void Parser::ReportExpected(std::string_view what) {
  std::string_view found = scanner_.Excerpt();
  // A token missing at the end of a line is reported on that line.
  std::int32_t line = scanner_.line();
  // The cursor is already on the next line, so the report goes to the line the token was missing
  // from.
  if (scanner_.NewlineBefore()) {
    line = scanner_.previousLine();
    if (!found.empty()) found = "end of line";
  }
  // An empty excerpt means that nothing is left to read.
  if (found.empty()) found = "end of file";
  Language language = reporter_.language();
  // Only the two fixed phrases are translated. Text found in the file is shown as it is.
  if (found == "end of line" || found == "end of file") found = Term(found, language);
  reporter_.Report(Diag::kExpected, line, {Term(what, language), statement_, found});
}

bool Parser::Expect(char c, std::string_view what) {
  if (scanner_.Accept(c)) return true;
  ReportExpected(what);
  return false;
}

bool Parser::ReadName(std::string_view what, const char*& out) {
  std::string_view word = scanner_.ReadWord();
  // An empty word means that the next token is not a word.
  if (word.empty()) {
    ReportExpected(what);
    return false;
  }
  out = arena_.Copy(word);
  return true;
}

bool Parser::ReadText(std::string_view what, const char*& out) {
  bool unterminated = false;
  // False means that no quote opened a text at the cursor.
  if (!scanner_.ReadString(scratch_, unterminated)) {
    ReportExpected(what);
    return false;
  }
  // An unclosed text is reported on the line where its statement began, not where the scan
  // stopped.
  if (unterminated) {
    reporter_.Report(Diag::kUnterminatedString, statementLine_, {statement_});
    return false;
  }
  out = arena_.Copy(scratch_);
  return true;
}

namespace {

// Reports what a number status needs; returns false for a failed read.
bool CheckInteger(Reporter& reporter, Scanner& scanner, NumberStatus status, std::string_view what,
                  std::string_view statement, std::int64_t value) {
  switch (status) {
    case NumberStatus::kOk:
      return true;
    // A number such as "8.0" is accepted, and the note shows the integer that was taken from it.
    case NumberStatus::kFloatWritten: {
      std::string read = std::to_string(value);
      reporter.Report(Diag::kIntegerAsFloat, scanner.line(),
                      {Term(what, reporter.language()), scanner.LastNumberText(), read});
      return true;
    }
    case NumberStatus::kNotInteger:
      reporter.Report(Diag::kNotInteger, scanner.line(),
                      {Term(what, reporter.language()), scanner.LastNumberText(), statement});
      return false;
    // For integers, clamping counts as out of range and the read fails.
    case NumberStatus::kOutOfRange:
    case NumberStatus::kClamped:
      reporter.Report(Diag::kNumberOutOfRange, scanner.line(),
                      {Term(what, reporter.language()), scanner.LastNumberText(), statement});
      return false;
    // kMissing is handled by the callers before they call this function, so it only falls through
    // to false.
    case NumberStatus::kMissing:
      break;
  }
  return false;
}

}  // namespace

bool Parser::ReadUnsigned32(std::string_view what, std::uint32_t& out) {
  std::int64_t value = 0;
  // Reads into int64 so that the whole uint32 range can be checked before narrowing.
  NumberStatus status = scanner_.ReadInteger(value, 0, UINT32_MAX);
  if (status == NumberStatus::kMissing) {
    ReportExpected(what);
    return false;
  }
  if (!CheckInteger(reporter_, scanner_, status, what, statement_, value)) return false;
  out = static_cast<std::uint32_t>(value);
  return true;
}

bool Parser::ReadInt32(std::string_view what, std::int32_t& out, std::int32_t min,
                       std::int32_t max) {
  std::int64_t value = 0;
  NumberStatus status = scanner_.ReadInteger(value, min, max);
  if (status == NumberStatus::kMissing) {
    ReportExpected(what);
    return false;
  }
  if (!CheckInteger(reporter_, scanner_, status, what, statement_, value)) return false;
  out = static_cast<std::int32_t>(value);
  return true;
}

bool Parser::ReadNumber(std::string_view what, double& out) {
  NumberStatus status = scanner_.ReadDouble(out);
  if (status == NumberStatus::kMissing) {
    ReportExpected(what);
    return false;
  }
  // A clamped double is kept with a note. Every status other than kMissing yields a value.
  if (status == NumberStatus::kClamped) {
    char read[32];
    std::snprintf(read, sizeof read, "%g", out);
    reporter_.Report(Diag::kNumberClamped, scanner_.line(), {scanner_.LastNumberText(), read});
  }
  return true;
}

bool Parser::EndStatement() {
  if (scanner_.Accept(';')) return true;
  unsigned char c = scanner_.Peek();
  // A missing ';' is tolerated at the end of the text, or when the next line starts a statement.
  // The statement is kept, with a warning.
  if (c == 0 ||
      (scanner_.NewlineBefore() && Is(c, kWord) && IsStatementKeyword(scanner_.PeekWord()))) {
    reporter_.Report(Diag::kMissingSemicolon, statementLine_, {statement_});
    return true;
  }
  // Any other token where the ';' belongs is an error, and the caller recovers.
  ReportExpected("';'");
  return false;
}

// VERSION "text"
bool Parser::ParseVersion() {
  // No ';' is read after the version text.
  const char* version = "";
  if (!ReadText("version text", version)) return false;
  db_.version = version;
  return true;
}

// NS_ : { symbol }. The list ends at BS_, BU_, BO_ or VERSION, at a token
// that is not a word, or at a word that starts a line unindented and is
// followed by more text on that line (a statement, not a list entry).
bool Parser::ParseNewSymbols() {
  scanner_.Accept(':');
  while (true) {
    unsigned char c = scanner_.Peek();
    if (!Is(c, kWord)) return true;
    std::string_view word = scanner_.PeekWord();
    Keyword keyword = LookupKeyword(word);
    // Only these four keywords end the list. Other keywords, such as CM_, are read as entries.
    if (keyword == Keyword::kBitTiming || keyword == Keyword::kNodes ||
        keyword == Keyword::kMessage || keyword == Keyword::kVersion)
      return true;
    // A word that starts a line at column zero and has more text after it begins a statement, even
    // when it is not a keyword.
    if (scanner_.NewlineBefore() && scanner_.AtColumnZero() && scanner_.LineContinuesAfterWord())
      return true;
    scanner_.ReadWord();
  }
}

// BS_ : [ baudrate : btr1 , btr2 ]   (values read and not reported)
bool Parser::ParseBitTiming() {
  if (!Expect(':', "':'")) return false;
  while (true) {
    unsigned char c = scanner_.Peek();
    // The values end with their line. Separators are skipped and each number is discarded.
    if (c == 0 || scanner_.NewlineBefore()) return true;
    if (c == ':' || c == ',') {
      scanner_.Accept(static_cast<char>(c));
      continue;
    }
    double ignored = 0;
    if (!ReadNumber("bit timing value", ignored)) return false;
  }
}

// BU_ : { node }   (the list may run over several lines and use commas)
bool Parser::ParseNodes() {
  if (!Expect(':', "':'")) return false;
  while (true) {
    unsigned char c = scanner_.Peek();
    if (c == ',') {
      scanner_.Accept(',');
      continue;
    }
    // A keyword ends the list even on the same line.
    if (!Is(c, kWord) || IsStatementKeyword(scanner_.PeekWord())) return true;
    // A following line continues the list only when it holds nothing but names.
    if (scanner_.NewlineBefore() && !scanner_.LineHoldsOnlyNames()) return true;
    // Each node name is copied into the arena, and the list keeps the order of the file.
    db_.nodes.push_back(arena_.Copy(scanner_.ReadWord()));
  }
}

// Any statement that is read up to its ';' and not reported.
bool Parser::ParseSkipped() {
  // Always returns true, so a skipped statement is never passed on to Recover.
  if (!scanner_.SkipStatement([this](std::string_view w) { return IsStatementKeyword(w); }))
    reporter_.Report(Diag::kMissingSemicolon, statementLine_, {statement_});
  return true;
}

}  // namespace dbc
