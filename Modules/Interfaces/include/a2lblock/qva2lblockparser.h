// QvA2LBlockParser: finds the HEADER, MOD_PAR, MOD_COMMON, A2ML and the
// module-level IF_DATA blocks of an A2L file and yields their raw texts.
//
// It reads the structure only (/begin ... /end nesting, strings, comments,
// /include) and never interprets a block's contents. Texts are UTF-8, decoded
// from the file by the same rule as the ASAP2 parser library (UTF-16 with a
// byte order mark, UTF-8, else Windows code page 1252).
//
// Which blocks count: a block directly inside PROJECT or MODULE, or at the top
// level of a file that holds a fragment (no PROJECT). When the file holds
// several MODULEs, only the blocks of one MODULE are yielded: the one whose
// lines in the parsed file span `line`, else the first (see Parse).
//
// An object can parse any number of files; each Parse replaces the results of
// the previous one. Not thread-safe; one object per thread.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "qvwin32/types.h"

// Results of QvA2LBlockParser::Parse.
enum QVTEnumQVA2LBlockParserError : int {
  QVA2LBlockParserOk = 0,
  QVA2LBlockParserFileNotReadable = 1,   // the file cannot be opened or read
  QVA2LBlockParserIncludeMissing = 2,    // an /include names no readable file
  QVA2LBlockParserIncludeLoop = 3,       // a file includes itself (directly or not)
  QVA2LBlockParserTooDeep = 4,           // more than 16 nested files or 64 nested blocks
  QVA2LBlockParserBlockNotClosed = 5,    // the text ends inside a /begin ... /end block
  QVA2LBlockParserSyntax = 6,            // /begin or /end without a keyword after it
  QVA2LBlockParserBlockAcrossFiles = 7,  // a block whose text is yielded ends in another file
  QVA2LBlockParserOutOfMemory = 8,       // memory ran out while reading
};

class QV_EXPORT QvA2LBlockParser {
 public:
  QvA2LBlockParser();
  ~QvA2LBlockParser();
  QvA2LBlockParser(const QvA2LBlockParser&) = delete;
  QvA2LBlockParser& operator=(const QvA2LBlockParser&) = delete;

  // Reads the file `path` and the files it includes. /include names are
  // looked up relative to the including file, then in the folder of `path`,
  // then in $QUORVEL_ROOT/Qvdd/A2L/AML; a name differing only in case is
  // accepted. `line` (1-based; 0: none) selects the MODULE whose begin and
  // end lines in `path` span it; without such a MODULE the first MODULE of
  // the file is read. Returns QVA2LBlockParserOk, or an error value after
  // which every getter reports "not found".
  QVTEnumQVA2LBlockParserError Parse(std::string path, unsigned int line);

  // The UTF-8 text of the file `path` (decoded as above) that the caller
  // holds already: Parse scans it instead of reading that file again. It
  // must stay valid and unchanged until Parse returns. An empty path forgets
  // it.
  void SetFileText(std::string path, std::string_view text);

  // Replaces the contents of `blocks` with one entry per IF_DATA name: the
  // text of the first module-level block of that name, from "/begin" to the
  // closing "/end IF_DATA" inclusive (the form of the ASAP2 parser's IF_DATA
  // blob). Returns true when there was at least one such block. No call of
  // this class throws: a getter that runs out of memory returns false.
  bool GetIF_DATA(std::map<std::string, std::string>& blocks) const;

  // Each returns true when the last parsed file holds the block and sets
  // `text` to its body: the text between the block's keyword and its "/end",
  // without the blanks and line breaks around it (possibly empty). Returns
  // false, leaving `text` unchanged, when the block is absent.
  bool GetMOD_PAR(std::string& text) const;
  bool GetMOD_COMMON(std::string& text) const;
  bool GetA2ML(std::string& text) const;
  bool GetHEADER(std::string& text) const;

  // After a failed Parse: the file, line and reason of the error; else empty.
  const std::string& GetErrorText() const;

 private:
  QVTEnumQVA2LBlockParserError ParseFile(const std::string& path, unsigned int line);

  struct Results;
  std::unique_ptr<Results> results_;
};
