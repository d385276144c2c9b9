// The commands that show the dictionary file: tree, show, stats, messages.
#pragma once

#include <cstdio>
#include <string>

#include "dictionary_file.h"

namespace qvdd_cli {

struct InspectOptions {
  std::string dictionary = kDefaultDictionary;
  std::string path;  // object path ("" = root)
  int depth = -1;    // tree: levels below the object (-1: all)
  bool properties = false;
  bool json = false;
};

// Each returns the exit code: 0 shown, 1 the file or object is missing or
// unreadable, 2 the PATH is malformed.
int RunTreeCommand(const InspectOptions& options, std::FILE* out, std::FILE* err);
int RunShowCommand(const InspectOptions& options, std::FILE* out, std::FILE* err);
int RunStatsCommand(const InspectOptions& options, std::FILE* out, std::FILE* err);
int RunMessagesCommand(const InspectOptions& options, std::FILE* out, std::FILE* err);

}  // namespace qvdd_cli
