// The commands that show the dictionary file: tree, show, stats, messages,
// ifdata.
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
  int nux = -1;  // ifdata: the NUX device to read (0 or 1); -1 reads ASAP1B_CCP
};

// Each returns the exit code: 0 shown, 1 the file or object is missing or
// unreadable, 2 the PATH is malformed.
int RunTreeCommand(const InspectOptions& options, std::FILE* out, std::FILE* err);
int RunShowCommand(const InspectOptions& options, std::FILE* out, std::FILE* err);
int RunStatsCommand(const InspectOptions& options, std::FILE* out, std::FILE* err);
int RunMessagesCommand(const InspectOptions& options, std::FILE* out, std::FILE* err);
// Reads the ASAP1B_CCP IF_DATA (or, with options.nux, the NUX_VRA1 or
// NUX_PLO1 IF_DATA) of the module or memory segment at options.path back
// through the IF_DATA access library and prints the model (its canonical
// text) with the reader's reports. 1 also when the reader fails or the object
// holds no such IF_DATA.
int RunIfDataCommand(const InspectOptions& options, std::FILE* out, std::FILE* err);

}  // namespace qvdd_cli
