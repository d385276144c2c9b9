// Diagnostics as data: every problem the parser reports has a number in
// diagnostics.def with its severity and its English and German text. The
// Reporter formats them and hands them to the error callback.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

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

class Reporter {
 public:
  // At most this many diagnostics reach the callback; the rest are counted.
  static constexpr int kMaxReported = 1000;

  Reporter(DBCErrorCallback callback, Language language)
      : callback_(callback), language_(language) {}

  // Reports `diag` for `line`. Returns false when the callback asked to stop.
  bool Report(Diag diag, std::int32_t line, std::initializer_list<std::string_view> args = {});

  Language language() const { return language_; }
  int errors() const { return errors_; }
  int warnings() const { return warnings_; }
  bool stopped() const { return stopped_; }

 private:
  bool Deliver(std::int32_t severity, const std::string& text, std::int32_t line);

  DBCErrorCallback callback_;
  Language language_;
  int errors_ = 0;
  int warnings_ = 0;
  int reported_ = 0;
  bool stopped_ = false;
};

}  // namespace dbc
