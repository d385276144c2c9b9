#include "src/report_keyword.h"

#include <string>

namespace {

constexpr int kKeywordReport = 8421;
constexpr std::size_t kKeywordPartLength = 256;
constexpr std::size_t kTextLength = 259;

void Append(std::string* text, const char* part) {
  if (part != nullptr) text->append(part);
}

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
  if (text.size() > kKeywordPartLength) text.resize(kKeywordPartLength);
  text.append(": keyword '");
  Append(&text, sub_keyword);
  if (detail != nullptr) {
    text.append(" ");
    text.append(detail);
  }
  text.append("'");
  if (text.size() > kTextLength) text.resize(kTextLength);
  return stack.Append(type, kKeywordReport, text.c_str(), reason);
}
