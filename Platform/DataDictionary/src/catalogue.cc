/*
 * Builds the message catalogue from catalogue.def through the QVDD_MESSAGE macro, finds entries by
 * number through a sorted copy, and fills message templates in English or German. FindMessage
 * sorts its copy once, on first use. QvDDFormatMessage replaces %1, %2 and %_, and when a number
 * has no entry it falls back to "Message N" followed by the texts present. QvDDCurrentLanguage
 * picks German only when LANG in the current environment is exactly "GER".
 */
#include "catalogue.h"

#include <algorithm>

#include "dictionary.h"
#include "qvddapi/qvddhost.h"

namespace qvdd {

const std::vector<CatalogueEntry>& AllMessages() {
  static const std::vector<CatalogueEntry> entries = {
#define QVDD_MESSAGE(number, english, german) {number, english, german},
#include "catalogue.def"
#undef QVDD_MESSAGE
  };
  return entries;
}

const CatalogueEntry* FindMessage(std::uint16_t number) {
  static const std::vector<CatalogueEntry> sorted = [] {
    auto v = AllMessages();
    // A stable sort keeps entries with the same number in catalogue.def order, so lower_bound
    // returns the first one listed.
    std::stable_sort(v.begin(), v.end(), [](const CatalogueEntry& a, const CatalogueEntry& b) {
      return a.number < b.number;
    });
    return v;
  }();
  auto it = std::lower_bound(sorted.begin(), sorted.end(), number,
                             [](const CatalogueEntry& e, std::uint16_t n) { return e.number < n; });
  return it != sorted.end() && it->number == number ? &*it : nullptr;
}

}  // namespace qvdd

namespace qvddapi {

const char* QvDDMessageTemplate(std::uint16_t number, QvDDLanguage language) {
  const qvdd::CatalogueEntry* e = qvdd::FindMessage(number);
  if (!e) return nullptr;
  return language == QvDDLanguage::German ? e->german : e->english;
}

std::string QvDDFormatMessage(const QvDDMessage& m, QvDDLanguage language) {
  const char* tmpl = QvDDMessageTemplate(m.number, language);
  if (!tmpl) {
    std::string out = "Message " + std::to_string(m.number);
    if (m.has_text1) out += ": " + m.text1;
    // For example, number 7 with only text2 "x" gives "Message 7: x"; with both texts it gives
    // "Message 7: a, x".
    if (m.has_text2) out += (m.has_text1 ? ", " : ": ") + m.text2;
    return out;
  }
  std::string out;
  for (const char* p = tmpl; *p; ++p) {
    // A '%' followed by any other character, including the terminating NUL, is copied literally.
    if (p[0] == '%' && (p[1] == '1' || p[1] == '2')) {
      out += p[1] == '1' ? m.text1 : m.text2;
      // This skips the digit so it is not copied as well.
      ++p;
    } else if (p[0] == '%' && p[1] == '_') {
      // A blank unless the text before ends with one ("IF_DATA" + "XCP",
      // "... MODULE " + "Engine").
      if (!out.empty() && out.back() != ' ') out += ' ';
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

QvDDLanguage QvDDCurrentLanguage() {
  const auto& env = qvdd::Current().env;
  auto it = env.find("LANG");
  return it != env.end() && it->second == "GER" ? QvDDLanguage::German : QvDDLanguage::English;
}

}  // namespace qvddapi
