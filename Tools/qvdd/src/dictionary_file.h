// The dictionary file a command works on (default datadict.qvdd in the
// current folder). Errors are texts for the user: which file, what happened,
// what to do.
#pragma once

#include <string>

namespace qvdd_cli {

inline constexpr const char* kDefaultDictionary = "datadict.qvdd";

// Makes the file the current dictionary, for reading. False with *error
// when it does not exist or cannot be opened (not a dictionary, written by a
// newer version, held by another process, unreadable).
bool OpenDictionaryToRead(const std::string& path, std::string* error);

// Makes the file the current dictionary for an import: opened when it
// exists (it must then be writable), else a new empty one that the save
// writes to `path` (its folder must be writable). *is_new tells which.
bool OpenDictionaryToImport(const std::string& path, bool* is_new, std::string* error);

// Saves the current dictionary to its file (is_new: to `path`).
bool SaveDictionary(const std::string& path, bool is_new, std::string* error);

}  // namespace qvdd_cli
