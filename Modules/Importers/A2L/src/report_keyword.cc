/*
 * Builds the text of message 8421 from the keyword, an optional quoted name, the sub-keyword and
 * an optional detail, and appends it to a message stack. Both cuts fall between UTF-8 characters.
 */
#include "src/report_keyword.h"

#include <string>

#include "qvwin32/text.h"

namespace {

constexpr int kKeywordReport = 8421;
constexpr std::size_t kKeywordPartLength = 256;
constexpr std::size_t kTextLength = 259;

void Append(std::string* text, const char* part) {
  // A null part appends nothing.
  if (part != nullptr) text->append(part);
}

// Cuts `text` to at most `length` bytes, between two characters.
void Cut(std::string* text, std::size_t length) { text->resize(QvUtf8PrefixLength(*text, length)); }

}  // namespace

long ReportKeyword(qvddapi::QVCDDMsgStack& stack, qvddapi::DDMsgType type, const char* keyword,
                   const char* name, const char* sub_keyword, const char* detail,
                   const char* reason) {
  std::string text;
  Append(&text, keyword);
  if (name != nullptr) {
    text.append(" '");
    text.append(name);
    text.append("'");
  }
  // The keyword part is cut before ": keyword" is added, so the 256-byte limit applies to that
  // part alone.
  Cut(&text, kKeywordPartLength);
  text.append(": keyword '");
  Append(&text, sub_keyword);
  if (detail != nullptr) {
    text.append(" ");
    text.append(detail);
  }
  text.append("'");
  Cut(&text, kTextLength);
  return stack.Append(type, kKeywordReport, text.c_str(), reason);
}
