/*
 * Reads the corpus's tab-separated manifests into rows keyed by their header's column names, and
 * follows /include lines through A2L files so that per-file counts from the manifest can be summed
 * over a file and everything it pulls in. ManifestRows feeds both A2LStandAloneFiles and
 * A2LCountsWithIncludes. CollectIncludes walks the include tree depth-first, reading each file
 * under CorpusDir()/a2l and resolving names against the including file's folder.
 */
#include "corpus_manifest.h"

#include <fstream>
#include <sstream>

namespace importertest {

namespace {

// Splits on tabs: "a\t\tb" gives "a", "", "b"; an empty line gives no fields.
std::vector<std::string> TabFields(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream row(line);
  for (std::string field; std::getline(row, field, '\t');) fields.push_back(field);
  return fields;
}

// The name after "/include" on `line` (quoted or not), "" when none.
std::string IncludedName(const std::string& line) {
  const std::size_t at = line.find("/include");
  if (at == std::string::npos) return {};
  // Eight is the length of "/include". At least one blank must follow it, so "/includes" yields
  // "". The name stops at a quote, blank, tab or '\r', which also covers CRLF files.
  std::size_t p = at + 8;
  const std::size_t blanks = p;
  while (p < line.size() && (line[p] == ' ' || line[p] == '\t')) ++p;
  if (p == blanks || p >= line.size()) return {};
  if (line[p] == '"') ++p;
  std::size_t end = p;
  while (end < line.size() && line[end] != '"' && line[end] != ' ' && line[end] != '\t' &&
         line[end] != '\r')
    ++end;
  return line.substr(p, end - p);
}

void CollectIncludes(const std::string& file, int depth, std::vector<std::string>* files) {
  files->push_back(file);
  // The file is listed before the depth check, so the files at depth 9 are listed but not opened.
  if (depth > 8) return;
  std::ifstream in(CorpusDir() + "/a2l/" + file);
  // For "ecu/main.a2l" the folder is "ecu/"; with no '/' rfind gives npos, npos + 1 wraps to 0,
  // and the folder is "".
  const std::string folder = file.substr(0, file.rfind('/') + 1);
  for (std::string line; std::getline(in, line);) {
    const std::string name = IncludedName(line);
    if (!name.empty()) CollectIncludes(folder + name, depth + 1, files);
  }
}

}  // namespace

std::string CorpusDir() { return QV_CORPUS_DIR; }

std::vector<ManifestRow> ManifestRows(const std::string& folder) {
  std::ifstream manifest(CorpusDir() + "/" + folder + "/MANIFEST.tsv");
  std::string line;
  // The first line is the header. A missing manifest leaves it empty, and the loop then adds no
  // rows.
  std::getline(manifest, line);
  const std::vector<std::string> header = TabFields(line);
  std::vector<ManifestRow> rows;
  while (std::getline(manifest, line)) {
    const std::vector<std::string> fields = TabFields(line);
    if (fields.empty() || fields[0].empty()) continue;
    ManifestRow row;
    // Fields past the shorter of header and row are dropped.
    for (std::size_t i = 0; i < header.size() && i < fields.size(); ++i) row[header[i]] = fields[i];
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<std::string> A2LStandAloneFiles() {
  std::vector<std::string> files;
  for (const ManifestRow& row : ManifestRows("a2l")) {
    const auto version = row.find("asap2_version");
    if (version != row.end() && version->second != "none") files.push_back(row.at("local_file"));
  }
  return files;
}

std::vector<std::string> A2LFileWithIncludes(const std::string& file) {
  std::vector<std::string> files;
  CollectIncludes(file, 0, &files);
  return files;
}

int A2LCountWithIncludes(const std::string& file,
                         const std::function<int(const std::string&)>& count) {
  int total = 0;
  for (const std::string& f : A2LFileWithIncludes(file)) total += count(f);
  return total;
}

std::vector<std::pair<std::string, int>> A2LCountsWithIncludes(const std::string& column) {
  std::map<std::string, int> counts;
  for (const ManifestRow& row : ManifestRows("a2l")) {
    const auto field = row.find(column);
    if (field != row.end() && !field->second.empty())
      counts[row.at("local_file")] = std::stoi(field->second);
  }
  const auto of = [&counts](const std::string& file) {
    const auto it = counts.find(file);
    return it == counts.end() ? 0 : it->second;
  };
  std::vector<std::pair<std::string, int>> files;
  // Files absent from the manifest count 0. If a.a2l has 3 and includes b.a2l with 2, a.a2l gets
  // 5.
  for (const std::string& file : A2LStandAloneFiles())
    files.emplace_back(file, A2LCountWithIncludes(file, of));
  return files;
}

}  // namespace importertest
