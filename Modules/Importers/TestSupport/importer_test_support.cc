/*
 * Helpers for importer tests: they copy the host's message stack into comparable Msg values, make
 * a temporary folder with mkdtemp, and build QVPluginParameter arrays. Parameters keeps its texts
 * in deques, with one Owner per record telling where that record's value lives. After any add or
 * copy, Repoint sets each text record's pointer to this object's own storage. Records of kCaller
 * keep the value or pointer they were given.
 */
#include "importer_test_support.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "qvddapi/qvddhost.h"

namespace importertest {

using namespace qvddapi;

std::ostream& operator<<(std::ostream& out, const Msg& m) {
  return out << "{" << m.type << ", " << m.number << ", \"" << m.text1 << "\", \"" << m.text2
             << "\"}";
}

std::vector<Msg> Messages() {
  std::vector<Msg> list;
  for (std::uint32_t i = 0; i < QvDDMessageCount(); ++i) {
    QvDDMessage m;
    // An index whose QvDDGetMessage fails is skipped, so the list can be shorter than
    // QvDDMessageCount().
    if (QvDDGetMessage(i, &m)) list.push_back({int(m.type), int(m.number), m.text1, m.text2});
  }
  return list;
}

std::vector<Msg> MessagesNumbered(int number) {
  std::vector<Msg> list;
  for (const Msg& m : Messages())
    if (m.number == number) list.push_back(m);
  return list;
}

std::vector<int> MessageNumbers() {
  std::vector<int> list;
  for (const Msg& m : Messages()) list.push_back(m.number);
  return list;
}

TempDir::TempDir() {
  // mkdtemp replaces the XXXXXX in place, so the string's buffer must be writable.
  std::string pattern = (std::filesystem::temp_directory_path() / "importertest-XXXXXX").string();
  if (mkdtemp(pattern.data()) != nullptr)
    path_ = pattern;
  else
    ADD_FAILURE() << "mkdtemp failed for " << pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The error_code overload keeps the destructor from throwing. An empty path means mkdtemp failed
  // and nothing is removed.
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::Write(const std::string& name, const std::string& text) const {
  const std::string full = path_ + "/" + name;
  // The temporary stream flushes and closes at the end of the statement, so the file is complete
  // when its path is returned. Binary mode writes newlines unchanged.
  std::ofstream(full, std::ios::binary) << text;
  return full;
}

Parameters::Parameters(const Parameters& other)
    : texts_(other.texts_), wide_(other.wide_), records_(other.records_), owners_(other.owners_) {
  // The copied records still point at other's texts until Repoint.
  Repoint();
}

Parameters& Parameters::operator=(const Parameters& other) {
  if (this != &other) {
    texts_ = other.texts_;
    wide_ = other.wide_;
    records_ = other.records_;
    owners_ = other.owners_;
    Repoint();
  }
  return *this;
}

Parameters& Parameters::File8(const std::string& path) {
  return Other("file", kQVPluginText8, path);
}

Parameters& Parameters::File16(const std::string& path) {
  std::u16string text;
  // Each byte becomes one unit, so a two-byte UTF-8 character gives two units.
  for (char c : path) text.push_back(char16_t(static_cast<unsigned char>(c)));
  return File16(text);
}

Parameters& Parameters::File16(const std::u16string& path) {
  wide_.push_back(path);
  // The length is in bytes, two per unit, with no terminator counted.
  return Add("file", kQVPluginText16, std::uint32_t(path.size() * 2),
             {Store::kWide, wide_.size() - 1});
}

Parameters& Parameters::Mode(std::int32_t mode) {
  QVPluginParameter record{};
  record.name = "mode";
  record.type = 3;
  record.length = 4;
  record.value.number = mode;
  records_.push_back(record);
  // kCaller keeps Repoint from overwriting the number stored in the record.
  owners_.push_back({Store::kCaller, 0});
  return *this;
}

Parameters& Parameters::Other(const char* name, std::uint16_t type, const std::string& text) {
  texts_.push_back(text);
  // The length excludes the terminating zero.
  return Add(name, type, std::uint32_t(text.size()), {Store::kText, texts_.size() - 1});
}

Parameters& Parameters::Record(const char* name, std::uint16_t type, const void* value,
                               std::uint32_t length) {
  Add(name, type, length, {Store::kCaller, 0});
  // This is set after Add's Repoint; kCaller keeps later Repoints from overwriting it. The caller
  // must keep `value` alive while the records are used.
  records_.back().value.pointer = value;
  return *this;
}

Parameters& Parameters::Add(const char* name, std::uint16_t type, std::uint32_t length,
                            Owner owner) {
  QVPluginParameter record{};
  record.name = name;
  record.type = type;
  record.length = length;
  records_.push_back(record);
  owners_.push_back(owner);
  Repoint();
  return *this;
}

void Parameters::Repoint() {
  // Deque push_back keeps existing elements in place, so earlier pointers stay valid. Repointing
  // after each add sets the new record's pointer.
  for (std::size_t i = 0; i < records_.size(); ++i) {
    const Owner& owner = owners_[i];
    if (owner.store == Store::kText)
      records_[i].value.pointer = texts_[owner.index].c_str();
    else if (owner.store == Store::kWide)
      records_[i].value.pointer = wide_[owner.index].data();
  }
}

}  // namespace importertest
