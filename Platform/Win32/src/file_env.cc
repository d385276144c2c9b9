/*
 * Implements the file-system layer over POSIX calls, returning errno values with 0 for success.
 * Reads record a stamp (device, inode, size, modification and change times) that callers compare
 * to tell whether a file was replaced. ReplaceFileAtomically writes a uniquely named temporary
 * file beside the target, syncs it, renames it over the target, then syncs the folder. Each write
 * step first takes an armed fault from a per-step table, so a fault set by FailNextWriteForTesting
 * fires once and is then cleared.
 */
#include "file_env.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace qvwin32 {
namespace {

// One slot per WriteStep; this relies on kRename being the last enumerator.
constexpr std::size_t kStepCount = static_cast<std::size_t>(WriteStep::kRename) + 1;
std::array<std::atomic<int>, kStepCount> g_injected_faults{};

// The injected error for `step` (consumed), or 0.
int TakeFault(WriteStep step) {
  // exchange reads and clears in one step, so two threads reaching the same step cannot both take
  // one armed fault.
  return g_injected_faults[static_cast<std::size_t>(step)].exchange(0);
}

void FillStamp(const struct stat& st, FileStamp* stamp) {
  stamp->exists = true;
  stamp->device = st.st_dev;
  stamp->inode = st.st_ino;
  stamp->size = st.st_size;
  stamp->modified = st.st_mtim;
  stamp->changed = st.st_ctim;
}

bool SameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Writes all of `data`; returns 0 or errno.
int WriteAll(int fd, std::string_view data) {
  // write may accept fewer bytes than asked, so the loop continues with the rest and retries after
  // EINTR.
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  // Examples: "a" gives ".", "/etc" gives "/", "/a/b" gives "/a".
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The file a write to `path` must replace: the target of a symbolic link.
std::string ResolveTarget(const std::string& path) {
  struct stat st;
  // Only a symbolic link is resolved, so the rename replaces the file it points to and not the
  // link; when resolving fails, `path` is used as it is.
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved) == nullptr) return path;
  return resolved;
}

}  // namespace

bool FileStamp::operator==(const FileStamp& other) const {
  if (exists != other.exists) return false;
  // Two missing files compare equal whatever their other fields hold.
  if (!exists) return true;
  return device == other.device && inode == other.inode && size == other.size &&
         SameTime(modified, other.modified) && SameTime(changed, other.changed);
}

timespec FileClockNow() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return now;
}

int StatFile(const std::string& path, FileStamp* stamp) {
  *stamp = FileStamp{};
  struct stat st;
  // A missing file returns 0 with the stamp left empty (exists false).
  if (::stat(path.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
  if (S_ISDIR(st.st_mode)) return EISDIR;
  FillStamp(st, stamp);
  return 0;
}

int ReadWholeFile(const std::string& path, std::string* contents, FileStamp* stamp) {
  contents->clear();
  *stamp = FileStamp{};
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  int error = 0;
  struct stat st;
  // The stamp comes from the open descriptor, so it describes the same file the bytes are read
  // from even if the path is replaced meanwhile.
  if (::fstat(fd, &st) != 0) {
    error = errno;
  } else if (S_ISDIR(st.st_mode)) {
    error = EISDIR;
  } else {
    FillStamp(st, stamp);
    // Only a hint: reading goes on until read returns 0, so a file that grew meanwhile is still
    // read whole.
    contents->reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0) {
        if (errno == EINTR) continue;
        error = errno;
        break;
      }
      if (n == 0) break;
      contents->append(buffer, static_cast<std::size_t>(n));
    }
  }
  ::close(fd);
  return error;
}

int MakeDirectories(const std::string& dir) {
  if (const int fault = TakeFault(WriteStep::kMakeDirectory)) return fault;
  if (dir.empty()) return 0;
  struct stat st;
  // An existing path that is not a folder gives ENOTDIR.
  if (::stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
  const std::string parent = FolderOf(dir);
  if (parent != dir) {
    // Creates parents first: "a/b/c" makes "a", then "a/b", then "a/b/c"; the recursion ends where
    // FolderOf returns its input.
    if (const int error = MakeDirectories(parent)) return error;
  }
  // EEXIST is accepted because another process may create the folder between the stat and the
  // mkdir.
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return errno;
  return 0;
}

FileLock::~FileLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the descriptor releases the lock
}

int LockFileExclusive(const std::string& lock_path, std::unique_ptr<FileLock>* lock) {
  lock->reset();
  if (const int fault = TakeFault(WriteStep::kLock)) return fault;
  const int fd = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  // Blocks until the lock is held; on a real error the descriptor is closed and *lock stays empty.
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    const int error = errno;
    ::close(fd);
    return error;
  }
  *lock = std::make_unique<FileLock>(fd);
  return 0;
}

int ReplaceFileAtomically(const std::string& path, std::string_view contents, FileStamp* stamp) {
  static std::atomic<unsigned> counter{0};
  const std::string target = ResolveTarget(path);
  // Process id plus a per-process counter keep names apart across processes and threads; O_EXCL
  // refuses an existing file.
  const std::string temporary =
      target + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter.fetch_add(1));
  int error = TakeFault(WriteStep::kCreateTemporary);
  const int fd =
      error ? -1 : ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return error ? error : errno;

  struct stat old_file;
  if (::stat(target.c_str(), &old_file) == 0) {
    (void)::fchmod(fd, old_file.st_mode & 07777);  // keep the old file's permissions
  }
  if (const int fault = TakeFault(WriteStep::kWrite)) {
    (void)WriteAll(fd, contents.substr(0, contents.size() / 2));
    error = fault;
  }
  if (!error) error = WriteAll(fd, contents);
  if (!error) error = TakeFault(WriteStep::kSync);
  if (!error && ::fsync(fd) != 0) error = errno;
  // A failing close counts, since a deferred write error can surface there.
  if (::close(fd) != 0 && !error) error = errno;
  if (!error) error = TakeFault(WriteStep::kRename);
  if (!error && ::rename(temporary.c_str(), target.c_str()) != 0) error = errno;
  if (error) {
    (void)::unlink(temporary.c_str());
    return error;
  }

  // Make the rename itself durable; the new file is in place whatever this says.
  const int dir_fd = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd >= 0) {
    (void)::fsync(dir_fd);
    ::close(dir_fd);
  }
  if (stamp != nullptr) (void)StatFile(target, stamp);
  return 0;
}

void FailNextWriteForTesting(WriteStep step, int error) {
  g_injected_faults[static_cast<std::size_t>(step)].store(error);
}

}  // namespace qvwin32
