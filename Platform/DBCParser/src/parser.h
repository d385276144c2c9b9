// The parser of DBC text: one function per statement kind, each reading its
// statement from the Scanner into the Database. A statement in error is
// reported with its line and skipped; the parse goes on with the next one.
#pragma once

#include <string>
#include <string_view>

#include "src/arena.h"
#include "src/database.h"
#include "src/diagnostics.h"
#include "src/keywords.h"
#include "src/scanner.h"

namespace dbc {

class Parser {
 public:
  Parser(std::string_view text, Arena& arena, Database& db, Reporter& reporter)
      : scanner_(text), arena_(arena), db_(db), reporter_(reporter) {}

  // Reads every statement of the text. Stops early only when the reporter's
  // callback asked to stop.
  void Run();
  // Reads the statements that start before `limit` (a point in the text).
  // Returns true when the next statement starts exactly at `limit` and the
  // parse has not stopped; Run then goes on from there.
  bool RunUntil(const char* limit);
  // The line of the cursor.
  std::int32_t line() const { return scanner_.line(); }

 private:
  // Statement functions: each starts after its keyword and returns false
  // after reporting an error (the caller then skips the statement).
  bool ParseVersion();
  bool ParseNewSymbols();
  bool ParseBitTiming();
  bool ParseNodes();
  bool ParseMessage();
  bool ParseSignal();
  bool ParseTransmitters();
  bool ParseSignalValueType();
  bool ParseMultiplexValue();
  bool ParseComment();
  bool ParseAttributeDefinition();
  bool ParseAttributeDefault();
  bool ParseAttributeValue();
  bool ParseValueDescription();
  bool ParseValueTable();
  bool ParseSkipped();

  void ParseStatement();
  void Recover(Keyword keyword);

  // Token helpers: each reports kExpected (with `what` and the current
  // statement name) and returns false when the token is missing.
  bool Expect(char c, std::string_view what);
  bool ReadName(std::string_view what, const char*& out);
  bool ReadText(std::string_view what, const char*& out);
  bool ReadUnsigned32(std::string_view what, std::uint32_t& out);
  bool ReadInt32(std::string_view what, std::int32_t& out, std::int32_t min, std::int32_t max);
  bool ReadNumber(std::string_view what, double& out);
  // Reads the ';' that ends a statement; a missing one is only a warning when
  // the next statement starts on a new line.
  bool EndStatement();
  // Reads "BU_ name", "BO_ id", "SG_ id name", "EV_ name" or nothing: the
  // object a CM_ or BA_ statement is about. Returns false after an error.
  bool ReadObjectRef(std::int32_t& kind, const char*& node, std::uint32_t& id, const char*& signal,
                     const char*& envVar);
  bool ReadAttributeValue(std::string_view what, bool& isString, const char*& text, double& number);
  // Reads pairs of number and text up to the ';' into values and texts.
  bool ReadValuePairs(std::vector<double>& values, std::vector<const char*>& texts);
  bool IsStatementKeyword(std::string_view word) const {
    return LookupKeyword(word) != Keyword::kNone;
  }
  void ReportExpected(std::string_view what);

  Scanner scanner_;
  Arena& arena_;
  Database& db_;
  Reporter& reporter_;
  std::string_view statement_;  // keyword of the statement being read
  std::int32_t statementLine_ = 0;
  bool haveMessage_ = false;  // the last BO_ was read; SG_ lines attach to it
  std::string scratch_;
};

}  // namespace dbc
