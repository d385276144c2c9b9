// Temporary files for the tests: a fresh folder, and a registry file of the
// test's own (QUORVEL_REGISTRY points to it for the life of the object).
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qvcom-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }

  // Writes `text` to the file `name` in the folder and returns its path.
  std::string Write(const std::string& name, const std::string& text) const {
    const std::string file = path_ + "/" + name;
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    return file;
  }

 private:
  std::string path_;
};

class TempRegistry {
 public:
  TempRegistry() : path_(folder_.path() + "/registry.reg") {
    setenv("QUORVEL_REGISTRY", path_.c_str(), 1);
  }

  const std::string& path() const { return path_; }

  // Replaces the registry file with `text` (to make it malformed).
  void Overwrite(const std::string& text) const { (void)folder_.Write("registry.reg", text); }

 private:
  TempFolder folder_;
  std::string path_;
};
