#include "writer_lock.h"

#include <sqlite3.h>

#include <algorithm>
#include <thread>

namespace qvdd {

void LockWait::Install(sqlite3* db) { sqlite3_busy_handler(db, &LockWait::OnBusy, this); }

void LockWait::Start(bool announce, bool no_wait) {
  deadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(no_wait ? 0 : wait_ms_);
  announce_ = announce;
}

// Called by SQLite while a lock is taken by another connection: nonzero
// means try again. Sleeps in short steps (longer as the wait goes on) so the
// lock is taken soon after it is freed, without spinning.
int LockWait::OnBusy(void* self, int count) {
  auto* w = static_cast<LockWait*>(self);
  const auto now = std::chrono::steady_clock::now();
  if (now >= w->deadline_) return 0;
  if (w->announce_) {
    w->announce_ = false;
    if (w->waiting_) w->waiting_(w->path_.c_str(), w->context_);
  }
  const auto step = std::chrono::milliseconds(count < 20 ? 5 : 50);
  std::this_thread::sleep_for(
      std::min<std::chrono::steady_clock::duration>(step, w->deadline_ - now));
  return 1;
}

int BeginWrite(sqlite3* db, LockWait& wait, bool announce, bool no_wait) {
  wait.Start(announce, no_wait);
  const int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  wait.Start(false);
  return rc;
}

int FileGeneration(sqlite3* db, std::int64_t* generation) {
  *generation = -1;
  sqlite3_stmt* q = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master", -1, &q, nullptr);
  if (rc == SQLITE_OK && (rc = sqlite3_step(q)) == SQLITE_ROW) {
    rc = SQLITE_OK;
    if (sqlite3_column_int64(q, 0) > 0) *generation = 0;
  }
  sqlite3_finalize(q);
  if (rc != SQLITE_OK || *generation < 0) return rc;
  // A file without a meta table is no dictionary: the format check says so.
  q = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT value FROM meta WHERE key = 'generation'", -1, &q, nullptr))
    return SQLITE_OK;
  rc = sqlite3_step(q);
  if (rc == SQLITE_ROW) *generation = sqlite3_column_int64(q, 0);
  sqlite3_finalize(q);
  return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool FileMoved(sqlite3* db) {
  int moved = 0;
  if (sqlite3_file_control(db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK) return false;
  return moved != 0;
}

}  // namespace qvdd
