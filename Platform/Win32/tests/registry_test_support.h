// Test support for the registry tests: a registry file of the test's own and
// short ways to read values back.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "qvwin32/registry.h"

// A fresh folder with a registry file path in it; QUORVEL_REGISTRY points to that
// path while the object lives.
class ScratchRegistry {
 public:
  ScratchRegistry() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qvreg-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) folder_ = pattern;
    path_ = folder_ + "/registry.reg";
    if (const char* old = getenv("QUORVEL_REGISTRY")) old_ = old, had_old_ = true;
    setenv("QUORVEL_REGISTRY", path_.c_str(), 1);
  }
  ~ScratchRegistry() {
    if (had_old_) {
      setenv("QUORVEL_REGISTRY", old_.c_str(), 1);
    } else {
      unsetenv("QUORVEL_REGISTRY");
    }
    std::error_code ignored;
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(folder_, ignored);
  }
  ScratchRegistry(const ScratchRegistry&) = delete;
  ScratchRegistry& operator=(const ScratchRegistry&) = delete;

  const std::string& folder() const { return folder_; }
  const std::string& path() const { return path_; }

  // The file's bytes ("" when it does not exist).
  std::string Read() const {
    std::ifstream in(path_, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Replaces the file by `text` (a new file, as another writer would).
  void Write(const std::string& text) const {
    const std::string temporary = path_ + ".test";
    std::ofstream(temporary, std::ios::binary | std::ios::trunc) << text;
    std::filesystem::rename(temporary, path_);
  }

 private:
  std::string folder_;
  std::string path_;
  std::string old_;
  bool had_old_ = false;
};

// The bytes of a value read through the A (or W) functions; `status` and `type`
// receive what the query returned.
inline std::string QueryBytes(HKEY key, const char* name, LONG* status = nullptr,
                              DWORD* type = nullptr, bool wide = false) {
  DWORD size = 0;
  DWORD value_type = 0;
  const std::wstring wide_name =
      name == nullptr ? std::wstring() : std::wstring(name, name + strlen(name));
  const auto query = [&](LPBYTE data, LPDWORD data_size) {
    return wide ? RegQueryValueExW(key, name ? wide_name.c_str() : nullptr, nullptr, &value_type,
                                   data, data_size)
                : RegQueryValueExA(key, name, nullptr, &value_type, data, data_size);
  };
  LONG result = query(nullptr, &size);
  std::string bytes(size, '\0');
  if (result == ERROR_SUCCESS) {
    result = query(reinterpret_cast<LPBYTE>(bytes.data()), &size);
    bytes.resize(size);
  }
  if (status != nullptr) *status = result;
  if (type != nullptr) *type = value_type;
  return result == ERROR_SUCCESS ? bytes : std::string();
}

// Bytes from a literal that may hold zeros: Bytes("a\0b") has three.
template <std::size_t N>
std::string Bytes(const char (&text)[N]) {
  return std::string(text, N - 1);
}
