// The importer plug-ins the host can call. Each is a library that announces
// in its string resources the file extension it handles (57000), the plug-in
// interface version (57010, must be "1.4") and the name of its entry (57100).
// Libraries are loaded by their Windows names, from the program's folder
// first, when a file first asks for an importer; they stay loaded until the
// set is destroyed.
#pragma once

#include <string>
#include <vector>

#include "plugin/plugin_parameter.h"
#include "qvwin32/types.h"

namespace qvdd_cli {

using ImportEntry = int (*)(int count, const QVPluginParameter* parameters);

struct Importer {
  std::string library;     // Windows name, e.g. "a2limport.dll"
  std::string path;        // the file that was loaded
  std::string extension;   // resource 57000
  std::string entry_name;  // resource 57100
  ImportEntry entry = nullptr;
};

// The names of the importer libraries the host knows.
std::vector<std::string> DefaultImporterLibraries();

// The extension of `file` (text after the last '.' of its last part), "" if
// it has none.
std::string FileExtension(const std::string& file);

class ImporterSet {
 public:
  explicit ImporterSet(std::vector<std::string> libraries = DefaultImporterLibraries());
  ~ImporterSet();
  ImporterSet(const ImporterSet&) = delete;
  ImporterSet& operator=(const ImporterSet&) = delete;

  // The importer whose extension equals `extension` (without regard to
  // case), or null with the reason in *error: no such importer, or the one
  // that matches has a wrong interface version or lacks its entry.
  const Importer* ForExtension(const std::string& extension, std::string* error);

 private:
  struct Candidate {
    std::string library;
    bool tried = false;
    HMODULE module = nullptr;
    Importer importer;
    std::string problem;  // why it cannot be used ("" when it can)
  };
  void Load(Candidate* candidate);

  std::vector<Candidate> candidates_;
};

}  // namespace qvdd_cli
