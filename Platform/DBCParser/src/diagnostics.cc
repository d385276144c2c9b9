/*
 * Formats diagnostics from the table in diagnostics.def and counts them. The Reporter either hands
 * them to the error callback, capped at kMaxReported, or keeps them for Replay. The counts of
 * errors and warnings go up even when nothing more is handed on.
 */
#include "src/diagnostics.h"

namespace dbc {
namespace {

struct DiagInfo {
  std::int32_t severity;
  std::string_view english;
  std::string_view german;
};

// Built from the same .def file as the Diag enum and in the same order, so a Diag's value indexes
// its entry.
constexpr DiagInfo kDiags[] = {
#define DBC_DIAG(name, severity, en, de) {severity, en, de},
#include "src/diagnostics.def"
#undef DBC_DIAG
};

// Appends `arg`, cut to kMaxArgument bytes (at a character boundary) with
// "..." when longer, so a hostile name cannot blow up every diagnostic.
void AppendBounded(std::string_view arg, std::string& out) {
  constexpr std::size_t kMaxArgument = 200;
  if (arg.size() <= kMaxArgument) {
    out.append(arg);
    return;
  }
  // Backs up over UTF-8 continuation bytes (10xxxxxx) so the cut never splits a character;
  // arg[200] exists because the text is longer than that.
  std::size_t cut = kMaxArgument;
  while (cut > 0 && (static_cast<unsigned char>(arg[cut]) & 0xC0) == 0x80) --cut;
  out.append(arg.substr(0, cut));
  out.append("...");
}

}  // namespace

std::int32_t DiagSeverity(Diag diag) { return kDiags[static_cast<int>(diag)].severity; }

std::string_view DiagText(Diag diag, Language language) {
  const DiagInfo& info = kDiags[static_cast<int>(diag)];
  return language == Language::kGerman ? info.german : info.english;
}

std::string FormatDiag(std::string_view pattern, std::initializer_list<std::string_view> args) {
  std::string out;
  out.reserve(pattern.size() + 32);
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    // Only %1 to %9 are placeholders. One with no matching argument expands to nothing, and any
    // other % is copied as is.
    if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
      std::size_t index = static_cast<std::size_t>(pattern[i + 1] - '1');
      if (index < args.size()) AppendBounded(args.begin()[index], out);
      ++i;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

template <typename MakeText>
bool Reporter::Pass(std::int32_t severity, std::int32_t line, MakeText text) {
  if (severity == kDBCSeverityError) ++errors_;
  if (severity == kDBCSeverityWarning) ++warnings_;
  if (stopped_) return false;
  ++reported_;
  // Past the limit, diagnostics are only counted and true is returned. The limit's own slot
  // carries the note instead, so 999 diagnostics reach the callback and the note says 999.
  if (reported_ > kMaxReported) return true;
  if (reported_ == kMaxReported) {
    std::string limit = std::to_string(kMaxReported - 1);
    return Deliver(kDBCSeverityNote,
                   FormatDiag(DiagText(Diag::kTooManyDiagnostics, language_), {limit}), line);
  }
  return Deliver(severity, text(), line);
}

bool Reporter::Report(Diag diag, std::int32_t line, std::initializer_list<std::string_view> args) {
  std::int32_t severity = DiagSeverity(diag);
  if (kept_ != nullptr) {
    // Keeps the text and line of the first kMaxReported diagnostics; later ones are only counted.
    // Keeping never stops the parse.
    if (kept_->list.size() < static_cast<std::size_t>(kMaxReported)) {
      kept_->list.push_back({severity, FormatDiag(DiagText(diag, language_), args), line});
    } else {
      ++kept_->more;
      if (severity == kDBCSeverityError) ++kept_->moreErrors;
      if (severity == kDBCSeverityWarning) ++kept_->moreWarnings;
    }
    return true;
  }
  return Pass(severity, line, [&] { return FormatDiag(DiagText(diag, language_), args); });
}

bool Reporter::Replay(const KeptDiagnostics& kept, std::int32_t lineOffset) {
  // Kept diagnostics go through Pass, so the limit and any stop requested earlier still apply.
  for (const KeptDiagnostic& d : kept.list)
    if (!Pass(d.severity, d.line + lineOffset, [&] { return d.text; })) return false;
  // Those beyond the list come after the limit: they are only counted.
  errors_ += kept.moreErrors;
  warnings_ += kept.moreWarnings;
  reported_ += kept.more;
  return true;
}

bool Reporter::Deliver(std::int32_t severity, const std::string& text, std::int32_t line) {
  if (callback_ == nullptr) return true;
  DBCErrorRecord record{severity, text.c_str(), line};
  // Once the callback returns false, every later diagnostic for this reporter is stopped.
  if (!callback_(&record)) stopped_ = true;
  return !stopped_;
}

}  // namespace dbc
