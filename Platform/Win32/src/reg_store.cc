#include "reg_store.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "reg_file.h"

namespace qvwin32 {
namespace {

// How much older than the moment it was read a file's times must be before its
// stamp alone proves that it has not been replaced: more than the coarsest
// file-time granularity met in practice (2 s on FAT).
constexpr time_t kSettleSeconds = 2;

// The folder to create before writing: "a/b.reg" gives "a", "/b.reg" gives "/", and a bare "b.reg"
// gives ".".
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

LONG Fail(LONG code, const std::string& file, const char* doing, int error,
          std::string* error_text) {
  *error_text = file + ": " + doing + ": " + std::strerror(error);
  return code;
}

// Strict order of two times: seconds first, nanoseconds only when the seconds are equal.
bool Before(const timespec& a, const timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

}  // namespace

// The first nonempty source wins, and a relative XDG_CONFIG_HOME is skipped. With neither HOME nor
// a passwd entry, home stays empty and the result is "/.config/quorvel/registry.reg".
std::string RegistryFilePath() {
  if (const char* path = std::getenv("QUORVEL_REGISTRY"); path != nullptr && *path != '\0')
    return path;
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && config[0] == '/')
    return std::string(config) + "/quorvel/registry.reg";
  std::string home;
  if (const char* env = std::getenv("HOME"); env != nullptr && *env != '\0') {
    home = env;
  } else if (const passwd* user = ::getpwuid(::getuid()); user != nullptr) {
    home = user->pw_dir;
  }
  return home + "/.config/quorvel/registry.reg";
}

// Takes the later of the modification and change times, adds kSettleSeconds, and requires read_at
// to be strictly after it. Example: latest 100.5 s and read at 102.6 s gives 102.5 < 102.6, so it
// is settled; a read at 102.5 s is not.
bool RegistryStore::Settled(const FileStamp& stamp, const timespec& read_at) {
  timespec latest = Before(stamp.modified, stamp.changed) ? stamp.changed : stamp.modified;
  latest.tv_sec += kSettleSeconds;
  return Before(latest, read_at);
}

LONG RegistryStore::Load(const std::string& path, std::string* error_text) {
  const timespec now = FileClockNow();
  FileStamp stamp;
  if (const int error = StatFile(path, &stamp))
    return Fail(ERROR_CANTREAD, path, "cannot read", error, error_text);
  // The copy in memory is reused only for the same path with an equal stamp that is either for a
  // missing file or already settled when last verified. Otherwise the bytes are read again even if
  // the stamp matches, since a rewrite within the time granularity can keep the same stamp.
  const bool same_file = valid_ && path == path_;
  if (!(same_file && stamp == stamp_ && (!stamp.exists || Settled(stamp, verified_at_)))) {
    std::string bytes;
    // A file that vanishes between the stat and the read also gives ENOENT. Both cases become an
    // empty text with a default stamp, which parses as an empty registry.
    const int error = stamp.exists ? ReadWholeFile(path, &bytes, &stamp) : ENOENT;
    if (error == ENOENT) {
      bytes.clear();
      stamp = FileStamp{};
    } else if (error != 0) {
      // With valid_ false, same_file is false on the next Load, which then rereads and reparses
      // whatever the stamp says.
      valid_ = false;
      return Fail(ERROR_CANTREAD, path, "cannot read", error, error_text);
    }
    // Equal bytes keep the parsed registry and any parse error; only the stamp and the
    // verification time below are refreshed.
    if (!(same_file && bytes == raw_)) {
      auto registry = std::make_unique<Registry>();
      parse_error_.clear();
      // On a parse failure registry_ becomes null and parse_error_ is kept, so every later call
      // returns ERROR_BADDB until the bytes change.
      if (!ParseRegistryFile(bytes, path, registry.get(), &parse_error_)) registry.reset();
      registry_ = std::move(registry);
      raw_ = std::move(bytes);
      path_ = path;
      valid_ = true;
    }
    stamp_ = stamp;
    // `now` was taken before the stat, so Settled measures from a moment no later than the read
    // itself.
    verified_at_ = now;
  }
  if (registry_ == nullptr) {
    *error_text = parse_error_;
    return ERROR_BADDB;
  }
  return ERROR_SUCCESS;
}

LONG RegistryStore::Read(const std::function<LONG(const Registry&)>& read,
                         std::string* error_text) {
  if (const LONG status = Load(RegistryFilePath(), error_text)) return status;
  return read(*registry_);
}

LONG RegistryStore::Write(const std::function<LONG(Registry&, bool* changed)>& change,
                          std::string* error_text) {
  const std::string path = RegistryFilePath();
  const std::string folder = FolderOf(path);
  if (const int error = MakeDirectories(folder))
    return Fail(ERROR_CANTWRITE, folder, "cannot create the folder", error, error_text);
  // The lock object lives until Write returns, which covers the reload, the change and the
  // replacement.
  std::unique_ptr<FileLock> lock;
  if (const int error = LockFileExclusive(path + ".lock", &lock))
    return Fail(ERROR_CANTWRITE, path + ".lock", "cannot lock", error, error_text);
  // Loading after the lock is taken lets `change` see the writes of any other writer that finished
  // before the lock was granted.
  if (const LONG status = Load(path, error_text)) return status;

  bool changed = false;
  const LONG status = change(*registry_, &changed);
  // A failed change or one that changed nothing writes nothing and returns its status unchanged.
  if (status != ERROR_SUCCESS || !changed) return status;

  std::string text = FormatRegistryFile(*registry_);
  FileStamp stamp;
  if (const int error = ReplaceFileAtomically(path, text, &stamp)) {
    valid_ = false;  // the registry in memory holds the change the file lacks
    registry_.reset();
    return Fail(ERROR_CANTWRITE, path, "cannot write", error, error_text);
  }
  // The text just written becomes raw_ with its stamp, so the next Load can accept the file
  // without reading it again once the stamp has settled.
  raw_ = std::move(text);
  stamp_ = stamp;
  verified_at_ = FileClockNow();
  return ERROR_SUCCESS;
}

}  // namespace qvwin32
