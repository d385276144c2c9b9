// The registry file: where it is, reading it and changing it safely (internal
// to qvwin32).
//
// Reads use the last parsed version of the file while the file is unchanged.
// Writes take an exclusive lock (flock on "<file>.lock"), re-read the file,
// apply the change and replace the file atomically through file_env.h.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "file_env.h"
#include "reg_tree.h"

namespace qvwin32 {

// $QUORVEL_REGISTRY, else $XDG_CONFIG_HOME/quorvel/registry.reg (an absolute
// XDG_CONFIG_HOME only), else ~/.config/quorvel/registry.reg.
std::string RegistryFilePath();

// Not thread-safe: the caller serialises the calls (registry.cc holds a mutex).
class RegistryStore {
 public:
  // Calls `read` with the registry as the file holds it now and returns its
  // result. A missing file is an empty registry. Fails with ERROR_BADDB
  // (malformed file) or ERROR_CANTREAD, setting *error_text, without calling
  // `read`.
  LONG Read(const std::function<LONG(const Registry&)>& read, std::string* error_text);

  // Under the exclusive lock, calls `change` with the registry as the file holds
  // it now. When `change` returns ERROR_SUCCESS and sets *changed, writes the
  // file; `change` must leave the registry alone when it fails. Fails with
  // ERROR_BADDB or ERROR_CANTREAD (nothing is written), or with ERROR_CANTWRITE
  // when the file cannot be written: the file is then as it was.
  LONG Write(const std::function<LONG(Registry&, bool* changed)>& change, std::string* error_text);

 private:
  // Makes registry_ the registry of the file at `path` as it is now.
  LONG Load(const std::string& path, std::string* error_text);
  // True when a file stamped `stamp` and read at `read_at` cannot have been
  // replaced by another version with the same stamp since.
  static bool Settled(const FileStamp& stamp, const timespec& read_at);

  bool valid_ = false;
  std::string path_;
  std::string raw_;                     // the file's bytes
  FileStamp stamp_;                     // ... of this version
  timespec verified_at_{};              // when the bytes were last read or compared
  std::unique_ptr<Registry> registry_;  // null when the file is malformed
  std::string parse_error_;
};

}  // namespace qvwin32
