// Where the A2L file is: its full path, its name, the directory handed to the
// parser, and its modification date.
#pragma once

#include <string>

struct A2LFileLocation {
  std::string path;       // full path (a bare name is made absolute)
  std::string name;       // after the last '\' or '/'
  std::string directory;  // up to and including that separator; the current
                          // directory without a trailing separator for a bare name
  std::string date;       // "%Y-%m-%d %H:%M:%S", local time; empty when unreadable
};

// Splits `path`. A path without '\' or '/' is taken from the current
// directory: it becomes "<current directory>/<path>" (this platform's
// separator). Then the file is opened for reading and its modification time
// read. Returns false when the current directory cannot be read, memory runs
// out or the status of the opened file cannot be read; a file that cannot be
// opened gives an empty date and true.
bool LocateA2LFile(const std::string& path, A2LFileLocation* out);

// The current directory, without a trailing separator; false when it cannot
// be read.
bool CurrentDirectory(std::string* out);
