// qvdd import FILE...: imports files into the dictionary file through the
// importer plug-ins and saves it when every file was imported.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "dictionary_file.h"

namespace qvdd_cli {

enum class Verbosity { Quiet, Normal, Verbose };

struct ImportOptions {
  std::vector<std::string> files;
  std::string dictionary = kDefaultDictionary;
  std::optional<int> mode;  // "mode" parameter (-1, 0, 1) when given
  std::string language;     // dictionary LANG for this run ("" keeps it)
  bool utf16 = false;       // pass "file" as UTF-16 text
  // Longest wait for another program that writes the dictionary.
  int wait_seconds = kDefaultWaitSeconds;
  bool json = false;  // one JSON document per file on `out`
  Verbosity verbosity = Verbosity::Normal;
};

// Runs the import; returns the exit code (0 every file imported, 1 not).
// Messages, summaries and JSON go to `out`, errors and progress to `err`.
int RunImportCommand(const ImportOptions& options, std::FILE* out, std::FILE* err);

}  // namespace qvdd_cli
