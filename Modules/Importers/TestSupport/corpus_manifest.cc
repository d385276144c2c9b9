#include "corpus_manifest.h"

#include <fstream>
#include <regex>
#include <sstream>

namespace importertest {

namespace {

std::vector<std::string> TabFields(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream row(line);
  for (std::string field; std::getline(row, field, '\t');) fields.push_back(field);
  return fields;
}

int WithIncludes(const std::string& file, const std::function<int(const std::string&)>& count,
                 int depth) {
  int total = count(file);
  if (depth > 8) return total;
  std::ifstream in(CorpusDir() + "/a2l/" + file);
  const std::string folder = file.substr(0, file.rfind('/') + 1);
  static const std::regex include(R"re(/include\s+"?([^"\s]+)"?)re");
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (std::regex_search(line, m, include))
      total += WithIncludes(folder + m[1].str(), count, depth + 1);
  }
  return total;
}

}  // namespace

std::string CorpusDir() { return QV_CORPUS_DIR; }

std::vector<ManifestRow> ManifestRows(const std::string& folder) {
  std::ifstream manifest(CorpusDir() + "/" + folder + "/MANIFEST.tsv");
  std::string line;
  std::getline(manifest, line);
  const std::vector<std::string> header = TabFields(line);
  std::vector<ManifestRow> rows;
  while (std::getline(manifest, line)) {
    const std::vector<std::string> fields = TabFields(line);
    if (fields.empty() || fields[0].empty()) continue;
    ManifestRow row;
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

int A2LCountWithIncludes(const std::string& file,
                         const std::function<int(const std::string&)>& count) {
  return WithIncludes(file, count, 0);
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
  for (const std::string& file : A2LStandAloneFiles())
    files.emplace_back(file, A2LCountWithIncludes(file, of));
  return files;
}

}  // namespace importertest
