// QvA2LBlockParser: scans a file (block_scanner.cc), picks the MODULE whose
// blocks are yielded and keeps the first text of each block.
#include "a2lblock/qva2lblockparser.h"

#include <optional>

#include "block_scanner.h"

// Holds what the last parse kept, and each optional stays empty until a block of its kind is
// taken; `known` is the caller's text and outlives the reset of the rest in ParseFile.
struct QvA2LBlockParser::Results {
  // Keyed by IF_DATA name, and because emplace never replaces a key, the first block of each name
  // is the one kept.
  std::map<std::string, std::string> if_data;
  std::optional<std::string> mod_par;
  std::optional<std::string> mod_common;
  std::optional<std::string> a2ml;
  std::optional<std::string> header;
  std::string error_text;
  a2lblock::KnownText known;
};

namespace {

// The MODULE whose blocks count: the one whose lines in the main file span
// `line`, else the first one (0 when the file holds none).
int ChosenModule(const std::vector<a2lblock::ModuleSpan>& modules, unsigned int line) {
  if (line > 0) {
    for (std::size_t i = 0; i < modules.size(); ++i) {
      const auto& span = modules[i];
      if (span.first_line > 0 && static_cast<unsigned int>(span.first_line) <= line &&
          line <= static_cast<unsigned int>(span.last_line))
        return static_cast<int>(i) + 1;
    }
  }
  // With no MODULE the result is 0, which lets only blocks outside every module through the filter
  // in ParseFile.
  return modules.empty() ? 0 : 1;
}

// Copies the kept text into `text` and returns true. It returns false when nothing was kept,
// leaving `text` as it was, or when the copy throws.
bool Yield(const std::optional<std::string>& found, std::string& text) {
  if (!found) return false;
  try {
    text = *found;
  } catch (...) {
    return false;
  }
  return true;
}

}  // namespace

QvA2LBlockParser::QvA2LBlockParser() : results_(std::make_unique<Results>()) {}

QvA2LBlockParser::~QvA2LBlockParser() = default;

QVTEnumQVA2LBlockParserError QvA2LBlockParser::Parse(std::string path, unsigned int line) {
  try {
    return ParseFile(path, line);
  } catch (...) {  // memory ran out: nothing of this file is kept
    // `known` is not cleared, so a text given by SetFileText still applies to later parses.
    results_->if_data.clear();
    results_->mod_par.reset();
    results_->mod_common.reset();
    results_->a2ml.reset();
    results_->header.reset();
    results_->error_text.clear();
    return QVA2LBlockParserOutOfMemory;
  }
}

QVTEnumQVA2LBlockParserError QvA2LBlockParser::ParseFile(const std::string& path,
                                                         unsigned int line) {
  // The scan reads results_->known, so it runs before the reset below. `known` is moved out and
  // back so that the reset does not drop it.
  a2lblock::ScanResult scan = a2lblock::ScanFile(path, results_->known);
  a2lblock::KnownText known = std::move(results_->known);
  *results_ = Results{};
  results_->known = std::move(known);
  results_->error_text = std::move(scan.error_text);
  // The results were reset already, so after any error every getter yields nothing and only the
  // error text is set.
  if (scan.error != QVA2LBlockParserOk) return scan.error;
  const int chosen = ChosenModule(scan.modules, line);
  for (auto& block : scan.blocks) {
    // Blocks outside every MODULE, such as a HEADER under PROJECT, are always kept, while those of
    // other modules are skipped.
    if (block.module != 0 && block.module != chosen) continue;
    std::optional<std::string>* slot = nullptr;
    switch (block.kind) {
      case a2lblock::BlockKind::kIfData:
        results_->if_data.emplace(std::move(block.name), std::move(block.text));
        continue;
      case a2lblock::BlockKind::kModPar:
        slot = &results_->mod_par;
        break;
      case a2lblock::BlockKind::kModCommon:
        slot = &results_->mod_common;
        break;
      case a2lblock::BlockKind::kA2ml:
        slot = &results_->a2ml;
        break;
      case a2lblock::BlockKind::kHeader:
        slot = &results_->header;
        break;
    }
    // Blocks come in file order, so the first block of each kind wins.
    if (!slot->has_value()) *slot = std::move(block.text);
  }
  return QVA2LBlockParserOk;
}

// Clears `blocks` on a failed copy and returns false for an empty map too, so none of the caller's
// old entries ever survive.
bool QvA2LBlockParser::GetIF_DATA(std::map<std::string, std::string>& blocks) const {
  try {
    blocks = results_->if_data;
  } catch (...) {
    blocks.clear();
    return false;
  }
  return !blocks.empty();
}

bool QvA2LBlockParser::GetMOD_PAR(std::string& text) const {
  return Yield(results_->mod_par, text);
}

bool QvA2LBlockParser::GetMOD_COMMON(std::string& text) const {
  return Yield(results_->mod_common, text);
}

bool QvA2LBlockParser::GetA2ML(std::string& text) const { return Yield(results_->a2ml, text); }

bool QvA2LBlockParser::GetHEADER(std::string& text) const { return Yield(results_->header, text); }

// Only a view is stored, so `text` must stay valid for every parse of `path` until it is replaced.
// An empty path forgets the text.
void QvA2LBlockParser::SetFileText(std::string path, std::string_view text) {
  results_->known.path = std::move(path);
  results_->known.text = results_->known.path.empty() ? std::string_view() : text;
}

const std::string& QvA2LBlockParser::GetErrorText() const { return results_->error_text; }
