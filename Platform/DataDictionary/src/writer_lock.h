// The writer lock of a dictionary file and the generation number that
// guards a save against a file changed by another program. The lock is
// SQLite's: a write transaction (BEGIN IMMEDIATE) holds the file's reserved
// lock, which lets readers in but no second writer; the commit then waits
// for the readers of the moment to finish.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

struct sqlite3;

namespace qvdd {

// How long a connection waits for another program's lock, and whom it tells
// when it starts waiting. Installed as the connection's busy handler: it
// must stay at its address while the connection is open.
class LockWait {
 public:
  using Waiting = void (*)(const char* path, void* context);
  LockWait(std::string path, std::uint32_t wait_ms, Waiting waiting, void* context)
      : path_(std::move(path)), wait_ms_(wait_ms), waiting_(waiting), context_(context) {}

  void Install(sqlite3* db);
  // The next waits end `wait_ms` from now (`no_wait`: at once); `announce`:
  // the host hears of the first of them.
  void Start(bool announce, bool no_wait = false);
  std::uint32_t wait_ms() const { return wait_ms_; }

 private:
  static int OnBusy(void* self, int count);

  std::string path_;
  std::uint32_t wait_ms_;
  Waiting waiting_;
  void* context_;
  std::chrono::steady_clock::time_point deadline_{};
  bool announce_ = false;
};

// Begins the write transaction that holds the writer lock, waiting as `wait`
// allows. Returns the SQLite code (SQLITE_BUSY: the wait ran out).
int BeginWrite(sqlite3* db, LockWait& wait, bool announce, bool no_wait = false);

// The generation stored in the file: -1 when the file holds no tables yet,
// 0 for a dictionary saved before generations were stored. Returns the
// SQLite code of the read.
int FileGeneration(sqlite3* db, std::int64_t* generation);

// True when the path the connection opened no longer names the file it has
// open (removed or replaced since).
bool FileMoved(sqlite3* db);

}  // namespace qvdd
