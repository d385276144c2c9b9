// The dictionary file a command works on (default datadict.qvdd in the
// current folder). Errors are texts for the user: which file, what happened,
// what to do.
#pragma once

#include <string>

namespace qvdd_cli {

inline constexpr const char* kDefaultDictionary = "datadict.qvdd";
// How long an import waits by default while another program writes the file.
inline constexpr int kDefaultWaitSeconds = 120;

// Makes the file the current dictionary, for reading. False with *error
// when it does not exist or cannot be opened (not a dictionary, written by a
// newer version, held by another process, unreadable).
bool OpenDictionaryToRead(const std::string& path, std::string* error);

// Makes the file the current dictionary for an import, holding its writer
// lock until the save or close: opened when it exists (it must then be
// writable), else created empty (its folder must be writable; the file goes
// again when the dictionary is closed unsaved). While another program holds
// the lock it waits up to `wait_seconds`, and `waiting` (when set) is called
// once as the wait begins.
bool OpenDictionaryToImport(const std::string& path, int wait_seconds, void (*waiting)(void*),
                            void* context, std::string* error);

// Saves the current dictionary to its file.
bool SaveDictionary(const std::string& path, std::string* error);

}  // namespace qvdd_cli
