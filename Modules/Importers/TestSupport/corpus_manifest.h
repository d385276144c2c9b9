// The shared corpus of real A2L and DBC files as tests read it: the rows of
// a folder's MANIFEST.tsv by column name, the stand-alone A2L files and
// counts over an A2L file together with the files it includes.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace importertest {

// The corpus folder (QV_SHARED_DIR/corpus).
std::string CorpusDir();

// One manifest row: column name -> field.
using ManifestRow = std::map<std::string, std::string>;
// The rows of CorpusDir()/<folder>/MANIFEST.tsv ("a2l", "dbc"), in file order;
// empty when the manifest is missing.
std::vector<ManifestRow> ManifestRows(const std::string& folder);

// The A2L files (relative to CorpusDir()/a2l) whose manifest row has an ASAP2
// version; the others are include targets.
std::vector<std::string> A2LStandAloneFiles();

// The A2L file `file` (relative to CorpusDir()/a2l) and every file it
// includes with /include, followed 8 deep, in the order they are met.
std::vector<std::string> A2LFileWithIncludes(const std::string& file);

// `count(path)` over the A2L file `file` (relative to CorpusDir()/a2l) and
// every file it includes with /include, followed 8 deep. `count` receives
// the path relative to CorpusDir()/a2l.
int A2LCountWithIncludes(const std::string& file,
                         const std::function<int(const std::string&)>& count);

// The stand-alone A2L files, each with the manifest's count in `column` (a
// column of a2l/MANIFEST.tsv such as "MEASUREMENT") over the file and the
// files it includes: the manifest counts each file on its own.
std::vector<std::pair<std::string, int>> A2LCountsWithIncludes(const std::string& column);

}  // namespace importertest
