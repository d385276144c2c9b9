// Running the qvdd binary for the end-to-end tests.
#include "command_runner.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace qvdd_test {

// mkdtemp replaces the XXXXXX in `pattern` in place and creates the folder. If it fails, path_
// stays empty, the destructor removes nothing, and File() yields paths from the filesystem root.
ScratchFolder::ScratchFolder() {
  char pattern[] = "/tmp/qvdd-test-XXXXXX";
  path_ = mkdtemp(pattern) ? pattern : "";
}

ScratchFolder::~ScratchFolder() {
  // The error_code overload keeps remove_all from throwing out of a destructor.
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::string Example(const std::string& name) {
  return std::string(QV_SOURCE_DIR) + "/examples/" + name;
}

bool BuiltLibrary(const std::string& file) {
  return access((std::string(QV_BIN_DIR) + "/" + file).c_str(), F_OK) == 0;
}

CommandResult RunQvdd(const std::vector<std::string>& args, const std::string& folder,
                      const std::vector<std::pair<std::string, std::string>>& env) {
  return RunProgram(std::string(QV_BIN_DIR) + "/qvdd", args, folder, env);
}

CommandResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& folder,
                         const std::vector<std::pair<std::string, std::string>>& env) {
  // Both output files live in `folder` and are truncated on each run, so runs at the same time
  // need folders of their own.
  const std::string out_path = folder + "/.stdout";
  const std::string err_path = folder + "/.stderr";
  CommandResult result;
  const pid_t pid = fork();
  if (pid == 0) {
    const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Exit code 127 from the child marks a failed setup or execv. _exit skips the parent's exit
    // handlers and the flushing of stdio buffers that fork copied.
    if (out < 0 || err < 0 || chdir(folder.c_str()) != 0) _exit(127);
    dup2(out, 1);
    dup2(err, 2);
    unsetenv("NO_COLOR");
    // This is set before the caller's `env` is applied, so an entry there overrides it.
    setenv("QUORVEL_REGISTRY", (folder + "/registry.reg").c_str(), 1);
    for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  // exit_code stays -1 when fork or waitpid fails or the child ends by a signal.
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
    result.exit_code = WEXITSTATUS(status);
  result.out = ReadFile(out_path);
  result.err = ReadFile(err_path);
  return result;
}

}  // namespace qvdd_test
