// The shapes of IF_DATA text that every section shares: a block, a tagged
// list of optional parts, and the optional IF_DATA frame around it all.
#pragma once

#include <new>
#include <string>
#include <string_view>

#include "ifdata/ifdata_base.h"
#include "text_reader.h"

namespace ifdata {

// What a tag handler of ReadTags made of the next token.
enum class TagResult { kRead, kFailed, kUnknown };

// Turns a failed setter of a model being filled by a parser into the
// exception that Parse_IF_DATA catches (the only failure a setter has there
// is running out of memory).
inline void Check(int status) {
  if (status != QVIFDataOk) throw std::bad_alloc();
}

// Reads "/begin `name`", then `body`, then "/end `name`".
template <class Body>
bool ReadBlock(TextReader& reader, std::string_view name, Body body) {
  std::string taken;
  if (!reader.TakeBegin(taken)) return false;
  return body() && reader.ExpectEnd(name);
}

// Reads the tagged parts of a section up to its "/end" (or the end of the
// text). `on_tag` reads the part that starts at the next token, or answers
// kUnknown to have it skipped with a note. `where` names the section.
template <class OnTag>
bool ReadTags(TextReader& reader, const char* where, OnTag on_tag) {
  for (;;) {
    const Token& token = reader.Peek();
    if (reader.failed()) return false;
    if (token.kind == TokenKind::kEnd || token.kind == TokenKind::kBlockEnd) return true;
    if (token.kind == TokenKind::kString || reader.AtNumber()) {
      return reader.Fail(token.line, std::string(where) + ": a tag or /begin expected, found " +
                                         reader.Describe(token));
    }
    TagResult result = on_tag();
    if (result == TagResult::kFailed) return false;
    if (result == TagResult::kUnknown) reader.SkipUnknown(where);
  }
}

// Reads the IF_DATA `name`: `body` framed by "/begin IF_DATA `name`" and
// "/end IF_DATA", or preceded by the bare name, or alone. Returns 0,
// QVIFDataSyntaxError or QVIFDataWrongIFData.
template <class Body>
int ReadIFData(TextReader& reader, std::string_view name, Body body) {
  bool framed = false;
  if (reader.AtBegin("IF_DATA")) {
    std::string block;
    (void)reader.TakeBegin(block);
    Token found = reader.Next();
    if (found.kind != TokenKind::kWord || found.text != name) {
      reader.Fail(found.line, "IF_DATA " + std::string(name) + " expected, found IF_DATA " +
                                  reader.Describe(found));
      return found.kind == TokenKind::kWord ? QVIFDataWrongIFData : QVIFDataSyntaxError;
    }
    framed = true;
  } else if (reader.AtWord(name)) {
    (void)reader.Next();
  }
  if (!body()) return QVIFDataSyntaxError;
  if (framed && !reader.ExpectEnd("IF_DATA")) return QVIFDataSyntaxError;
  Token rest = reader.Next();
  if (rest.kind != TokenKind::kEnd) {
    reader.Fail(rest.line, (rest.kind == TokenKind::kBlockEnd
                                ? "/end without its /begin"
                                : "text after the end of the IF_DATA: " + reader.Describe(rest)));
    return QVIFDataSyntaxError;
  }
  return reader.failed() ? QVIFDataSyntaxError : QVIFDataOk;
}

}  // namespace ifdata
