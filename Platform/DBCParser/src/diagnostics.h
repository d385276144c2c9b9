// Diagnostics as data: every problem the parser reports has a number in
// diagnostics.def with its severity and its English and German text. The
// Reporter formats them and hands them to the error callback.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "dbc/dbc_callbacks.h"

namespace dbc {

enum class Diag {
#define DBC_DIAG(name, severity, en, de) name,
#include "src/diagnostics.def"
#undef DBC_DIAG
};

enum class Language { kEnglish, kGerman };

// Severity (DBCSeverity) and text of a diagnostic in a language.
std::int32_t DiagSeverity(Diag diag);
std::string_view DiagText(Diag diag, Language language);

// Replaces %1, %2 and %3 in `pattern` with the arguments.
std::string FormatDiag(std::string_view pattern, std::initializer_list<std::string_view> args);

// Diagnostics kept for later: what a Reporter would have handed on. Only the
// first kMaxReported keep their text and line (no more can reach the
// callback); the rest are only counted.
struct KeptDiagnostic {
  std::int32_t severity = 0;
  std::string text;
  std::int32_t line = 0;
};
struct KeptDiagnostics {
  std::vector<KeptDiagnostic> list;
  int moreErrors = 0;
  int moreWarnings = 0;
  int more = 0;
};

class Reporter {
 public:
  // At most this many diagnostics reach the callback; the rest are counted.
  static constexpr int kMaxReported = 1000;

  Reporter(DBCErrorCallback callback, Language language)
      : callback_(callback), language_(language) {}
  // A reporter that keeps every diagnostic in `kept` instead of handing it
  // on (it never stops); Replay hands them on later.
  Reporter(KeptDiagnostics* kept, Language language)
      : callback_(nullptr), language_(language), kept_(kept) {}

  // Reports `diag` for `line`. Returns false when the callback asked to stop.
  bool Report(Diag diag, std::int32_t line, std::initializer_list<std::string_view> args = {});
  // Hands on kept diagnostics as if reported now, their lines moved by
  // `lineOffset`. Returns false when the callback asked to stop.
  bool Replay(const KeptDiagnostics& kept, std::int32_t lineOffset);

  Language language() const { return language_; }
  int errors() const { return errors_; }
  int warnings() const { return warnings_; }
  bool stopped() const { return stopped_; }

 private:
  // Counts a diagnostic and hands it on (its text made by `text()`) unless
  // the parse stopped or the limit of reported diagnostics was reached.
  template <typename MakeText>
  bool Pass(std::int32_t severity, std::int32_t line, MakeText text);
  bool Deliver(std::int32_t severity, const std::string& text, std::int32_t line);

  DBCErrorCallback callback_;
  Language language_;
  int errors_ = 0;
  int warnings_ = 0;
  int reported_ = 0;
  bool stopped_ = false;
  KeptDiagnostics* kept_ = nullptr;
};

}  // namespace dbc
