// Runs the real qvdd binary (QV_BIN_DIR/qvdd) in a scratch folder of the test
// and collects its exit code and output.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace qvdd_test {

struct CommandResult {
  int exit_code = -1;
  std::string out;
  std::string err;
};

// A folder of its own for a test, removed with everything in it at the end.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Runs qvdd with `args` in `folder`, with the environment of the test plus
// `env` (name, value), NO_COLOR unset and QUORVEL_REGISTRY pointing into
// `folder` unless `env` sets it.
CommandResult RunQvdd(const std::vector<std::string>& args, const std::string& folder,
                      const std::vector<std::pair<std::string, std::string>>& env = {});

// Runs any program with `args` in `folder` (same environment rules).
CommandResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& folder,
                         const std::vector<std::pair<std::string, std::string>>& env = {});

// Path of an example of the repository ("engine.a2l").
std::string Example(const std::string& name);

// True when the library file QV_BIN_DIR/<file> exists.
bool BuiltLibrary(const std::string& file);

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& text);

}  // namespace qvdd_test
