/*
 * Implements the helpers that the message-catalogue tests share. Libraries are found in the build
 * folder under their .so names and loaded through LoadLibraryA under the .dll names that
 * WindowsName derives. FreshRegistry must run before any registry call in the process: it sets
 * QUORVEL_REGISTRY once and afterwards only empties that file, which ReadRegistryText and
 * RegistryKeyExists then read. CopyLibraryToPathOfLength chains folders to reach an exact path
 * length, and the table, text and version helpers read back what a loaded library carries.
 */
#include "catalogue_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace qvcat_test {

namespace fs = std::filesystem;

namespace {

fs::path MakeTempFolder() {
  // mkdtemp replaces the trailing XXXXXX in place, so the pattern is copied into a writable,
  // zero-terminated buffer.
  std::string pattern = (fs::temp_directory_path() / "qvcat-XXXXXX").string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  // On failure the path is empty, which the TempDir constructor reports.
  if (mkdtemp(buffer.data()) == nullptr) return {};
  return fs::path(buffer.data());
}

}  // namespace

fs::path BuiltLibrary(const std::string& name) {
  // "mdfmessages" gives QV_BIN_DIR/libmdfmessages.so.
  return fs::path(QV_BIN_DIR) / ("lib" + name + ".so");
}

std::string WindowsName(const fs::path& file) {
  std::string stem = file.stem().string();
  // rfind at position 0 tests only the start, so "lib" is dropped only as a prefix:
  // /b/libccpmessages.so gives /b/ccpmessages.dll.
  if (stem.rfind("lib", 0) == 0) stem.erase(0, 3);
  return (file.parent_path() / (stem + ".dll")).string();
}

LoadedLibrary::LoadedLibrary(const fs::path& file) {
  const std::string windows_name = WindowsName(file);
  handle_ = LoadLibraryA(windows_name.c_str());
  // A failed load is a non-fatal expectation that leaves handle_ null; callers stop on it with
  // their own check of handle().
  EXPECT_NE(handle_, nullptr) << "cannot load " << file << ": error " << GetLastError();
}

LoadedLibrary::~LoadedLibrary() {
  if (handle_ != nullptr) (void)FreeLibrary(handle_);
}

std::wstring LoadedLibrary::Path() const {
  // 8192 characters is well above the 1000-character paths the length tests make, so their paths
  // come back whole.
  std::vector<wchar_t> buffer(8192);
  const DWORD length =
      GetModuleFileNameW(handle_, buffer.data(), static_cast<DWORD>(buffer.size()));
  return std::wstring(buffer.data(), length);
}

TempDir::TempDir() : path_(MakeTempFolder()) { EXPECT_FALSE(path_.empty()); }

TempDir::~TempDir() {
  std::error_code ignored;
  // The error_code overload keeps the destructor from throwing when removal fails.
  fs::remove_all(path_, ignored);
}

fs::path FreshRegistry() {
  // One folder per process: the registry reads QUORVEL_REGISTRY when it is
  // first used, so the variable is set before that and never changed.
  static const TempDir folder;
  static const fs::path file = [] {
    const fs::path registry = folder.path() / "registry.reg";
    // The last argument 1 overwrites any value inherited from the environment.
    setenv("QUORVEL_REGISTRY", registry.c_str(), 1);
    return registry;
  }();
  std::error_code ignored;
  // A missing file is not an error; removing it on each call gives every test an empty registry
  // while the variable stays the same.
  fs::remove(file, ignored);
  return file;
}

std::optional<std::wstring> ReadRegistryText(const std::wstring& key, const std::wstring& name) {
  HKEY opened = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS)
    return std::nullopt;
  DWORD type = 0;
  DWORD size = 0;
  // The first query passes no buffer and only learns the type and the size in bytes.
  LSTATUS status = RegQueryValueExW(opened, name.c_str(), nullptr, &type, nullptr, &size);
  std::wstring text;
  if (status == ERROR_SUCCESS && type == REG_SZ) {
    // One character more than the data, zero-filled, keeps the text terminated even when the
    // stored bytes lack a zero: 10 bytes give 6 characters.
    std::vector<wchar_t> data(size / sizeof(wchar_t) + 1, L'\0');
    status = RegQueryValueExW(opened, name.c_str(), nullptr, &type,
                              reinterpret_cast<LPBYTE>(data.data()), &size);
    // Copying stops at the first zero, so a stored terminator does not end up in the text.
    text = data.data();
  }
  (void)RegCloseKey(opened);
  // The second query's status is checked here too; the key has already been closed on every path
  // past the open.
  if (status != ERROR_SUCCESS || type != REG_SZ) return std::nullopt;
  return text;
}

bool RegistryKeyExists(const std::wstring& key) {
  HKEY opened = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS)
    return false;
  (void)RegCloseKey(opened);
  return true;
}

std::string FileText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
}

fs::path CopyLibraryToPathOfLength(const std::string& name, std::size_t length,
                                   const fs::path& base) {
  const std::string file_name = "lib" + name + ".so";
  // base + "/" + folders... + "/" + file_name
  std::size_t used = base.string().size() + 1 + file_name.size();
  // The fixed part plus two must stay below the length, so the first folder gets at least two
  // characters.
  EXPECT_LT(used + 2, length) << "base folder too long for the wanted length";
  fs::path folder = base;
  // Example: a base of 17 characters and libmdfmessages.so (17) give used 35. For length 999, four
  // 200-character folders bring used to 839, then a 159-character folder brings it to 999.
  while (used < length) {
    // Each folder adds its name and one separator.
    const std::size_t room = length - used;
    const std::size_t name_length = room - 1 > 200 ? 200 : room - 1;
    // With room 202, a 200-character folder would leave room 1, too little for a folder and its
    // separator; 199 and then 1 character use 200 + 2 instead.
    if (room - 1 > 200 && room - 1 - 200 < 2) {
      // Leave enough for a last folder of at least one character.
      folder /= std::string(199, 'p');
      used += 200;
      continue;
    }
    folder /= std::string(name_length, 'p');
    used += name_length + 1;
  }
  // Creates the whole folder chain at once; copy_file overwrites a copy left by an earlier call.
  fs::create_directories(folder);
  const fs::path copy = folder / file_name;
  fs::copy_file(BuiltLibrary(name), copy, fs::copy_options::overwrite_existing);
  EXPECT_EQ(copy.string().size(), length);
  return copy;
}

}  // namespace qvcat_test

namespace qvcat_test {

std::vector<TableEntry> StringTable(HMODULE module) {
  std::vector<TableEntry> entries;
  const QvResourceTable* table = QvFindResources(module);
  if (table == nullptr) return entries;
  for (std::size_t i = 0; i < table->string_count; ++i) {
    const QvStringResource& entry = table->strings[i];
    // A null text becomes "" so the std::string is never built from null.
    entries.push_back({entry.id, entry.language, entry.text ? entry.text : ""});
  }
  return entries;
}

std::string FrenchText(HMODULE module, UINT id) {
  std::vector<char> buffer(4096);
  // Only a positive length counts as found; zero or less gives "".
  const int length =
      QvLoadStringLang(module, id, LANG_FRENCH, buffer.data(), static_cast<int>(buffer.size()));
  return length > 0 ? std::string(buffer.data(), length) : std::string();
}

namespace {

// Length of the UTF-8 sequence starting at `text[i]`, 0 when it is invalid.
std::size_t Utf8SequenceLength(const std::string& text, std::size_t i) {
  // The cast to unsigned char makes the range tests below hold where char is signed.
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  // Lead bytes 0x80 to 0xC1 (continuation bytes and overlong two-byte forms) and bytes from 0xF5
  // up get length 0 and are rejected.
  std::size_t length = lead < 0x80                   ? 1
                       : lead >= 0xC2 && lead < 0xE0 ? 2
                       : lead >= 0xE0 && lead < 0xF0 ? 3
                       : lead >= 0xF0 && lead < 0xF5 ? 4
                                                     : 0;
  // A sequence running past the end of the text counts as invalid.
  if (length == 0 || i + length > text.size()) return 0;
  // Each following byte must have the form 10xxxxxx: "é" is C3 A9, lead C3 gives 2, and A9 & C0 is
  // 80.
  for (std::size_t k = 1; k < length; ++k)
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  return length;
}

}  // namespace

std::vector<std::string> TextProblems(const std::string& text) {
  std::vector<std::string> problems;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = Utf8SequenceLength(text, i);
    // Scanning stops at the first invalid byte, since the sequence boundaries after it cannot be
    // known.
    if (length == 0) {
      problems.push_back("invalid UTF-8 at byte " + std::to_string(i));
      return problems;
    }
    // '%' is a single byte, so testing at sequence starts finds every one; "100%" gives a stray
    // '%' at byte 3, while "%1" and "%2" pass.
    if (text[i] == '%' && (i + 1 >= text.size() || (text[i + 1] != '1' && text[i + 1] != '2')))
      problems.push_back("stray '%' at byte " + std::to_string(i));
    i += length;
  }
  return problems;
}

std::string VersionText(const std::filesystem::path& file, const std::string& name) {
  const std::string windows_name = WindowsName(file);
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeA(windows_name.c_str(), &handle);
  if (size == 0) return "";
  std::vector<char> block(size);
  if (!GetFileVersionInfoA(windows_name.c_str(), handle, size, block.data())) return "";
  void* value = nullptr;
  UINT length = 0;
  // The block name 040C04B0 matches the one language and code page of the version table that
  // error_string_version.cc defines.
  const std::string query = "\\StringFileInfo\\040C04B0\\" + name;
  if (!VerQueryValueA(block.data(), query.c_str(), &value, &length) || value == nullptr) return "";
  // The value is read as a zero-terminated string; the returned length is not used.
  return static_cast<const char*>(value);
}

}  // namespace qvcat_test
