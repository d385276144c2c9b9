// The file-system layer under the registry store (internal to qvwin32).
//
// Every file operation of the store goes through these functions, so that tests
// can make a write fail at any step (FailNextWriteForTesting) without real
// hardware faults. Results are errno values: 0 on success.
#pragma once

#include <sys/types.h>

#include <ctime>
#include <memory>
#include <string>
#include <string_view>

namespace qvwin32 {

// What identifies one version of a file: a file replaced by a rename gets a new
// inode and a new change time.
struct FileStamp {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  timespec changed{};

  bool operator==(const FileStamp& other) const;
};

// The current wall-clock time, on the clock that stamps files.
timespec FileClockNow();

// Fills *stamp for `path` (following symbolic links). A missing file is not an
// error: it gives stamp->exists == false and returns 0.
int StatFile(const std::string& path, FileStamp* stamp);

// Reads the whole file into *contents and stamps the version read. ENOENT when
// the file does not exist.
int ReadWholeFile(const std::string& path, std::string* contents, FileStamp* stamp);

// Creates `dir` and every missing folder above it (mode 0700, as the XDG base
// directory rules ask for configuration folders).
int MakeDirectories(const std::string& dir);

// An exclusive advisory lock (flock) on a lock file, held until destroyed.
class FileLock {
 public:
  explicit FileLock(int fd) : fd_(fd) {}
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int fd_;
};

// Creates `lock_path` if needed and waits for the exclusive lock on it.
int LockFileExclusive(const std::string& lock_path, std::unique_ptr<FileLock>* lock);

// Replaces the file at `path` (the file a symbolic link points to, if it is one)
// by `contents`: writes a temporary file in the same folder, syncs it to disk and
// renames it over the old one. On failure the old file is untouched and the
// temporary file removed. *stamp (may be null) receives the new file's stamp.
int ReplaceFileAtomically(const std::string& path, std::string_view contents, FileStamp* stamp);

// The steps of a write, for fault injection.
enum class WriteStep {
  kMakeDirectory,    // MakeDirectories
  kLock,             // LockFileExclusive
  kCreateTemporary,  // ReplaceFileAtomically: creating the temporary file
  kWrite,            // writing it (half the bytes are written, then the failure)
  kSync,             // syncing it
  kRename,           // renaming it over the old file
};

// Test hook: the next time `step` is reached it fails with `error` (an errno
// value, e.g. ENOSPC). One failure per call; FailNextWriteForTesting(step, 0)
// disarms it.
void FailNextWriteForTesting(WriteStep step, int error);

}  // namespace qvwin32
