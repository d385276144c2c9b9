// qvdd regsvr [-u] LIBRARY and qvdd reg [KEY].
#pragma once

#include <cstdio>
#include <string>

namespace qvdd_cli {

// The Windows name under which LoadLibraryA finds `library`: a name ending
// in ".dll" as it is, a path to a "lib<name>.so" file as "<folder>/<name>.dll",
// any other name with ".dll" added.
std::string LibraryLoadName(const std::string& library);

// Loads the library and calls DllRegisterServer (or, with `unregister`,
// DllUnregisterServer); prints the HRESULT. Exit code 0 when it reports
// success, 1 otherwise (also when the library or the export is missing).
int RunRegsvrCommand(const std::string& library, bool unregister, std::FILE* out, std::FILE* err);

// Prints the registry store below `key` ("" : every hive) as .reg text.
// Exit code 0, 1 when the key is missing or the store unreadable, 2 when the
// root of the key is unknown.
int RunRegCommand(const std::string& key, std::FILE* out, std::FILE* err);

}  // namespace qvdd_cli
