// Helpers shared by the tests of the message catalogues (mdfmessages,
// ccpmessages, varmgmtmessages): loading a catalogue by path, a registry file
// of the test's own, reading registry values back, and copies of a catalogue
// at paths of a chosen length.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "qvwin32/windows.h"

namespace qvcat_test {

// The error module's key of the French catalogues, below HKEY_LOCAL_MACHINE.
inline constexpr wchar_t kFrenchKey[] = L"Software\\Quorvel\\ErrorModule\\fra";

// The file of the built library `name` ("ccpmessages") in QV_BIN_DIR.
std::filesystem::path BuiltLibrary(const std::string& name);

// The Windows name that LoadLibraryA maps to `file`: ".../libx.so" gives
// ".../x.dll".
std::string WindowsName(const std::filesystem::path& file);

// A library loaded with LoadLibraryA by path, freed when the object goes.
class LoadedLibrary {
 public:
  // `file` is the library's file on this platform (".../libccpmessages.so").
  explicit LoadedLibrary(const std::filesystem::path& file);
  ~LoadedLibrary();
  LoadedLibrary(const LoadedLibrary&) = delete;
  LoadedLibrary& operator=(const LoadedLibrary&) = delete;

  HMODULE handle() const { return handle_; }
  // The export `name` as a function of type F; null when absent.
  template <typename F>
  F Export(const char* name) const {
    return reinterpret_cast<F>(GetProcAddress(handle_, name));
  }
  // The library's path as the loader reports it.
  std::wstring Path() const;

 private:
  HMODULE handle_;
};

// A folder below the system's temporary folder, removed with its content.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Points QUORVEL_REGISTRY at a registry file of this test process (in a
// temporary folder made once per process, before any registry call) and
// removes that file, so the test starts with an empty registry. Returns the
// file's path.
std::filesystem::path FreshRegistry();

// The REG_SZ value `name` of HKEY_LOCAL_MACHINE\`key`; nullopt when the key or
// the value is missing or the value is not REG_SZ.
std::optional<std::wstring> ReadRegistryText(const std::wstring& key, const std::wstring& name);
// True when HKEY_LOCAL_MACHINE\`key` exists.
bool RegistryKeyExists(const std::wstring& key);

// The whole content of a file ("" when it cannot be read).
std::string FileText(const std::filesystem::path& file);
// Writes `text` as the whole content of `file`.
void WriteFile(const std::filesystem::path& file, const std::string& text);

// Copies the built library `name` below `base` so that the copy's full path is
// exactly `length` characters long (folders of at most 200 characters are
// made as needed). Returns the copy's path.
std::filesystem::path CopyLibraryToPathOfLength(const std::string& name, std::size_t length,
                                                const std::filesystem::path& base);

// One entry of a library's string table.
struct TableEntry {
  UINT id;
  LANGID language;
  std::string text;
};
// Every entry of the string table in the resources of `module`, in table order.
std::vector<TableEntry> StringTable(HMODULE module);
// String `id` of `module` in French ("" when there is none).
std::string FrenchText(HMODULE module, UINT id);
// The problems of a message text: invalid UTF-8, or a '%' that is not the
// placeholder %1 or %2. Empty when the text is sound.
std::vector<std::string> TextProblems(const std::string& text);
// The version text `name` ("OriginalFilename") of the library file, read from
// its French Unicode block ("" when absent).
std::string VersionText(const std::filesystem::path& file, const std::string& name);

}  // namespace qvcat_test
