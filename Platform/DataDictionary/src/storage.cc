#include "storage.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "dictionary.h"
#include "fault.h"
#include "property_json.h"
#include "property_text_queue.h"

namespace qvdd {

using namespace qvddapi;

std::uint32_t g_page_budget = 0;
void (*g_save_hook)(std::uint64_t) = nullptr;

namespace {

constexpr const char* kFormat = "quorvel-data-dictionary";
// Version 2 dropped the index objects_by_parent (the load orders the rows in
// memory). Version 3 keeps an object's properties in its own row as one JSON
// text instead of one row per value in a table of their own. Version 4 adds
// the generation in meta, which every save increments; programs that do not
// know it refuse the file instead of saving over it unchecked. Version 5 adds
// the object kinds of structured IF_DATA (IFDataSection, SourceBlob), which
// older programs would refuse object by object. Files of versions 1 and 2
// open; their next save rewrites them whole. A file of version 3 or 4 takes
// an incremental save and becomes the current version. Version 6 adds each
// object's list of children (the column children) and the counts by kind in
// meta, so that a writer reads objects on demand; files of earlier versions
// open (read whole) and their next save rewrites them whole.
constexpr int kSchemaVersion = 6;
constexpr int kRowPropertiesVersion = 3;
constexpr int kChildListVersion = 6;

// Rows per INSERT statement when writing objects in bulk: one statement step
// per batch instead of per row.
constexpr int kBatchRows = 128;
// Batches per chunk of properties texts made on the second thread: big enough
// that the two threads seldom wait for each other.
constexpr int kChunkBatches = 8;

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS kinds(kind INTEGER PRIMARY KEY, name TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS property_types(type INTEGER PRIMARY KEY, name TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS objects(
  handle INTEGER PRIMARY KEY, parent INTEGER NOT NULL, kind INTEGER NOT NULL,
  name TEXT NOT NULL, position INTEGER NOT NULL, properties TEXT, children BLOB);
CREATE TABLE IF NOT EXISTS property_names(id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE);
CREATE TABLE IF NOT EXISTS messages(
  seq INTEGER PRIMARY KEY, type INTEGER NOT NULL, number INTEGER NOT NULL, text1 TEXT, text2 TEXT);
CREATE TABLE IF NOT EXISTS environment(name TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS global_properties(id INTEGER PRIMARY KEY, value INTEGER NOT NULL);
CREATE VIEW IF NOT EXISTS object_view AS
  SELECT o.handle, o.parent, k.name AS kind, o.name, o.position
  FROM objects o LEFT JOIN kinds k ON k.kind = o.kind;
CREATE VIEW IF NOT EXISTS property_view AS
  SELECT o.handle AS object, o.name AS object_name, n.name,
         json_extract(p.value, '$[1]') AS idx, t.name AS type,
         json_extract(p.value, '$[3]') AS value
  FROM objects o, json_each(o.properties) p
  JOIN property_names n ON n.id = json_extract(p.value, '$[0]')
  LEFT JOIN property_types t ON t.type = json_extract(p.value, '$[2]');
)sql";

// The tables and views that a rewrite of the whole file replaces (also those
// of older versions).
constexpr const char* kDropForRewrite = R"sql(
DROP VIEW IF EXISTS property_view; DROP VIEW IF EXISTS object_view;
DROP TABLE IF EXISTS properties; DROP TABLE IF EXISTS objects;
)sql";

constexpr const char* kTypeNames[] = {"none",   "text",   "int8",  "int32",     "uint32",
                                      "double", "handle", "bytes", "text_list", "double_array"};

DDStatus MapError(int rc) {
  switch (rc & 0xFF) {
    case SQLITE_OK:
    case SQLITE_DONE:
    case SQLITE_ROW:
      return DD_OK;
    case SQLITE_FULL:
      return DD_ERR_DISK_FULL;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return DD_ERR_LOCKED;
    case SQLITE_READONLY:
    case SQLITE_PERM:
      return DD_ERR_READ_ONLY;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      return DD_ERR_NOT_A_DICTIONARY;
    case SQLITE_CANTOPEN:
      return DD_ERR_CANNOT_OPEN;
    case SQLITE_NOMEM:
      return DD_ERR_OUT_OF_MEMORY;
    default:
      return DD_ERR_IO;
  }
}

// A prepared statement that finalizes itself.
class Stmt {
 public:
  Stmt(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &s_, nullptr); }
  ~Stmt() { sqlite3_finalize(s_); }
  int rc() const { return rc_; }
  Stmt& Int(int i, std::int64_t v) {
    sqlite3_bind_int64(s_, i, v);
    return *this;
  }
  Stmt& Text(int i, std::string_view v) {
    sqlite3_bind_text(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_STATIC);
    return *this;
  }
  Stmt& Null(int i) {
    sqlite3_bind_null(s_, i);
    return *this;
  }
  // Runs a statement without results; returns the SQLite code.
  // Every caller binds every parameter before each run, so the bindings are
  // overwritten rather than cleared.
  int Run() {
    int rc = sqlite3_step(s_);
    sqlite3_reset(s_);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }
  int Step() { return sqlite3_step(s_); }
  sqlite3_stmt* get() { return s_; }

 private:
  sqlite3_stmt* s_ = nullptr;
  int rc_;
};

int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Inserts rows of `cols` columns in statements of kBatchRows rows each; the
// rows left at the end go through statements of half as many, a quarter, ...
// (each prepared once). Texts are bound without a copy: they must
// stay valid until Flush.
class BatchInsert {
 public:
  static constexpr int kMaxCols = 7;
  BatchInsert(sqlite3* db, const char* insert, int cols)
      : db_(db),
        insert_(insert),
        cols_(cols),
        capacity_(static_cast<std::size_t>(kBatchRows * cols)) {}
  ~BatchInsert() {
    for (sqlite3_stmt* stmt : by_rows_) sqlite3_finalize(stmt);
  }
  BatchInsert& Int(std::int64_t v) { return Add(Cell{Cell::kInt, v, {}}); }
  BatchInsert& Text(std::string_view v) { return Add(Cell{Cell::kText, 0, v}); }
  BatchInsert& Null() { return Add(Cell{Cell::kNull, 0, {}}); }
  BatchInsert& Blob(std::string_view v) { return Add(Cell{Cell::kBlob, 0, v}); }
  // Rows held, not yet written.
  std::size_t Rows() const { return count_ / static_cast<std::size_t>(cols_); }
  // Ends a row; runs the batch when it is full. Returns the SQLite code.
  int EndRow() { return count_ == capacity_ ? Flush() : SQLITE_OK; }
  // Writes the rows held.
  int Flush() {
    // Rows short of a batch go through statements of 64, 32, ... rows: a
    // few statements serve every count.
    const std::size_t cols = static_cast<std::size_t>(cols_);
    std::size_t done = 0;
    while (done < count_) {
      const auto rows = std::bit_floor((count_ - done) / cols);
      sqlite3_stmt*& stmt = by_rows_[static_cast<std::size_t>(std::countr_zero(rows))];
      int rc;
      if (!stmt && (rc = Prepare(static_cast<int>(rows), &stmt)) != SQLITE_OK) return rc;
      Bind(stmt, done, rows * cols);
      rc = sqlite3_step(stmt);
      sqlite3_reset(stmt);
      if (rc != SQLITE_DONE) return rc;
      done += rows * cols;
    }
    count_ = 0;
    return SQLITE_OK;
  }

 private:
  struct Cell {
    enum Kind : std::uint8_t { kInt, kText, kNull, kBlob } kind;
    std::int64_t i;
    std::string_view bytes;
  };
  // Binds `n` cells from cells_[first] to the parameters of `stmt`.
  void Bind(sqlite3_stmt* stmt, std::size_t first, std::size_t n) const {
    for (std::size_t i = 0; i < n; ++i) {
      const Cell& c = cells_[first + i];
      const int at = static_cast<int>(i) + 1;
      switch (c.kind) {
        case Cell::kInt:
          sqlite3_bind_int64(stmt, at, c.i);
          break;
        case Cell::kText:
          sqlite3_bind_text(stmt, at, c.bytes.data(), static_cast<int>(c.bytes.size()),
                            SQLITE_STATIC);
          break;
        case Cell::kNull:
          sqlite3_bind_null(stmt, at);
          break;
        case Cell::kBlob:
          sqlite3_bind_blob(stmt, at, c.bytes.data(), static_cast<int>(c.bytes.size()),
                            SQLITE_STATIC);
          break;
      }
    }
  }
  BatchInsert& Add(const Cell& c) {
    cells_[count_++] = c;
    return *this;
  }
  int Prepare(int rows, sqlite3_stmt** out) const {
    std::string row = "(?";
    for (int c = 1; c < cols_; ++c) row += ",?";
    row += ")";
    std::string sql = insert_;
    for (int r = 0; r < rows; ++r) sql += (r ? "," : " VALUES ") + row;
    return sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), out, nullptr);
  }

  sqlite3* db_;
  const char* insert_;
  int cols_;
  std::size_t capacity_;
  // The statements of 1, 2, 4, ... kBatchRows rows (by the power of two),
  // prepared when first needed.
  static_assert(std::has_single_bit(static_cast<unsigned>(kBatchRows)));
  std::array<sqlite3_stmt*, std::countr_zero(static_cast<unsigned>(kBatchRows)) + 1> by_rows_{};
  Cell cells_[kBatchRows * kMaxCols];
  std::size_t count_ = 0;
};

std::string Describe(DDStatus st, const std::string& path, sqlite3* db) {
  std::string what;
  switch (st) {
    case DD_ERR_NOT_A_DICTIONARY:
      what = "is not a data dictionary file";
      break;
    case DD_ERR_NEWER_SCHEMA:
      what = "was written by a newer version; update this program";
      break;
    case DD_ERR_READ_ONLY:
      what = "is read-only; save to another file or change its access rights";
      break;
    case DD_ERR_DISK_FULL:
      what = "cannot be written: the disk is full; free space and save again";
      break;
    case DD_ERR_LOCKED:
      what = "is in use by another process; close it there and try again";
      break;
    case DD_ERR_LOCK_TIMEOUT:
      what =
          "is being written by another program, which still held it when the wait ran out; "
          "nothing was changed: try again when it has finished, or wait longer";
      break;
    case DD_ERR_CHANGED_ELSEWHERE:
      what =
          "was changed by another program since it was opened; nothing was saved: open it "
          "again and repeat the change";
      break;
    case DD_ERR_CANNOT_OPEN:
      what = "cannot be opened; check the path and access rights";
      break;
    case DD_ERR_OUT_OF_MEMORY:
      what = "cannot be processed: out of memory";
      break;
    default:
      what = "cannot be read or written";
      break;
  }
  std::string out = "'" + path + "' " + what;
  if (db && sqlite3_errcode(db) != SQLITE_OK) out += std::string(" (") + sqlite3_errmsg(db) + ")";
  return out;
}

// SQLite's memory statistics take a global lock around every allocation;
// nothing here reads them. Possible only before SQLite is first used in the
// process: when something else used it already, the setting stays as it is.
void ConfigureSqliteOnce() {
  static const bool configured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
  (void)configured;
}

// Checks the meta table: DD_OK, DD_ERR_NOT_A_DICTIONARY or DD_ERR_NEWER_SCHEMA.
// `empty_ok`: a file without any table counts as a new dictionary (version 0).
DDStatus CheckFormat(sqlite3* db, bool empty_ok, int* file_version) {
  *file_version = 0;
  Stmt count(db, "SELECT count(*) FROM sqlite_master");
  if (count.rc() != SQLITE_OK) return MapError(count.rc());
  int rc = count.Step();
  if (rc != SQLITE_ROW) return MapError(rc);
  if (sqlite3_column_int64(count.get(), 0) == 0) return empty_ok ? DD_OK : DD_ERR_NOT_A_DICTIONARY;
  Stmt meta(db, "SELECT key, value FROM meta WHERE key IN ('format', 'schema_version')");
  if (meta.rc() != SQLITE_OK) return DD_ERR_NOT_A_DICTIONARY;
  bool format_ok = false;
  std::int64_t version = -1;
  while ((rc = meta.Step()) == SQLITE_ROW) {
    std::string key = reinterpret_cast<const char*>(sqlite3_column_text(meta.get(), 0));
    if (key == "format") {
      const unsigned char* v = sqlite3_column_text(meta.get(), 1);
      format_ok = v && std::strcmp(reinterpret_cast<const char*>(v), kFormat) == 0;
    } else {
      version = sqlite3_column_int64(meta.get(), 1);
    }
  }
  if (rc != SQLITE_DONE) return MapError(rc);
  if (!format_ok || version < 1) return DD_ERR_NOT_A_DICTIONARY;
  if (version > kSchemaVersion) return DD_ERR_NEWER_SCHEMA;
  *file_version = static_cast<int>(version);
  return DD_OK;
}

}  // namespace

Storage::~Storage() {
  // The store can no longer read from this file.
  if (on_demand_ && on_demand_->Loader() == this) on_demand_->LoadOnDemand(nullptr, {});
  EndRead();
  sqlite3_finalize(row_query_);
  // A file that the open created and no save filled is removed again, so a
  // failed first import leaves no empty file behind. Only under the lock and
  // while the path still names this file: a writer waiting for it then finds
  // it gone and opens the path anew.
  if (created_ && (locked_ || Lock(false, true) == DD_OK) && !FileMoved(db_)) {
    struct stat st;
    if (stat(path_.c_str(), &st) == 0 && st.st_size == 0) (void)unlink(path_.c_str());
  }
  Release();
  sqlite3_close(db_);
}

DDStatus Storage::Connect(bool create) {
  read_only_ = false;
  int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
  const bool exists = access(path_.c_str(), F_OK) == 0;
  if (!create && !exists) return DD_ERR_CANNOT_OPEN;
  if (exists && access(path_.c_str(), W_OK) != 0) {
    flags = SQLITE_OPEN_READONLY;
    read_only_ = true;
  }
  ConfigureSqliteOnce();
  // One thread uses the connection: SQLite's mutexes are not needed.
  int rc = sqlite3_open_v2(path_.c_str(), &db_, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) return MapError(rc);
  created_ = !exists && !read_only_;
  wait_.Install(db_);
  wait_.Start(false);
  return DD_OK;
}

DDStatus Storage::Lock(bool announce, bool no_wait) {
  if (locked_) return DD_OK;
  const int rc = BeginWrite(db_, wait_, announce, no_wait);
  if (rc != SQLITE_OK)
    return (rc & 0xFF) == SQLITE_BUSY ? DDStatus{DD_ERR_LOCK_TIMEOUT} : MapError(rc);
  locked_ = true;
  return DD_OK;
}

void Storage::Release() {
  if (locked_) (void)Exec(db_, "ROLLBACK");
  locked_ = false;
}

std::string Storage::ErrorText(DDStatus st) const {
  if (!damage_.empty()) return "'" + path_ + "' is damaged: " + damage_;
  struct stat file;
  if (st == DD_ERR_NOT_A_DICTIONARY && stat(path_.c_str(), &file) == 0 && file.st_size == 0)
    return "'" + path_ + "' holds no dictionary yet (an import may be writing it first)";
  return Describe(st, path_, db_);
}

DDStatus Storage::Open(const std::string& path, const QvDDOpenOptions& options,
                       std::unique_ptr<Dictionary>* out, std::string* error) {
  // A file removed or replaced while this one waited for its lock is opened
  // anew; each attempt waits at most the time given.
  for (int attempt = 0;; ++attempt) {
    std::unique_ptr<Storage> storage(new Storage(path, options));
    bool again = false;
    std::unique_ptr<Dictionary> dict;
    DDStatus st = storage->OpenOnce(options, &dict, &again);
    if (st == DD_OK) {
      dict->storage = std::move(storage);
      *out = std::move(dict);
      return DD_OK;
    }
    if (!again || attempt == 8) {
      *error = storage->ErrorText(st);
      return st;
    }
    storage->created_ = false;
  }
}

DDStatus Storage::OpenOnce(const QvDDOpenOptions& options, std::unique_ptr<Dictionary>* out,
                           bool* again) {
  if (DDStatus st = Connect(options.write && options.create)) return st;
  DDStatus st = options.write && !read_only_ ? Lock(true) : MapError(Exec(db_, "BEGIN"));
  // A file removed while this one waited for it (SQLite may then report an
  // I/O error) is opened anew.
  if (FileMoved(db_)) {
    *again = true;
    return st == DD_OK ? DDStatus{DD_ERR_LOCK_TIMEOUT} : st;
  }
  if (st != DD_OK) return st;
  const bool empty_ok = created_ || (options.write && options.create);
  st = MapError(FileGeneration(db_, &generation_));
  if (st == DD_OK) st = CheckFormat(db_, empty_ok, &file_version_);
  auto dict = std::make_unique<Dictionary>(file_version_ == 0);
  if (st == DD_OK && file_version_ > 0) st = Load(*dict);
  // Read only: the snapshot is in memory; the lock of the read goes.
  if (!locked_) (void)Exec(db_, st == DD_OK ? "COMMIT" : "ROLLBACK");
  if (st != DD_OK) return st;
  *out = std::move(dict);
  return DD_OK;
}

DDStatus Storage::Attach(const std::string& path, std::uint32_t wait_ms,
                         std::unique_ptr<Storage>* out, std::string* error) {
  QvDDOpenOptions options;
  options.wait_ms = wait_ms;
  std::unique_ptr<Storage> storage(new Storage(path, options));
  DDStatus st = storage->Connect(true);
  if (st == DD_OK && storage->read_only_) st = DD_ERR_READ_ONLY;
  if (st == DD_OK) st = CheckFormat(storage->db_, true, &storage->file_version_);
  if (st != DD_OK) {
    storage->created_ = false;
    *error = storage->ErrorText(st);
    return st;
  }
  storage->replacing_ = true;
  *out = std::move(storage);
  return DD_OK;
}

// Runs inside the transaction of the open.
DDStatus Storage::Load(Dictionary& d) {
  // A writer holds the file until its save: it reads objects as it needs them.
  if (locked_ && file_version_ >= kChildListVersion) {
    bool on_demand = false;
    DDStatus st = LoadStart(d, &on_demand);
    if (st != DD_OK || on_demand) return st;
  }
  DDStatus st = LoadObjects(d.store);
  if (st == DD_OK) st = LoadNames(d.store);
  if (st == DD_OK)
    st = file_version_ >= kRowPropertiesVersion ? LoadProperties(d.store)
                                                : LoadPropertyTable(d.store);
  if (st == DD_OK) st = LoadRest(d);
  return st;
}

DDStatus Storage::LoadStart(Dictionary& d, bool* on_demand) {
  std::vector<std::uint64_t> counts;
  DDHandle next = 1;
  {
    Stmt meta(db_, "SELECT key, value FROM meta WHERE key IN ('kind_counts', 'next_handle')");
    int rc;
    bool have_counts = false, have_next = false;
    while ((rc = meta.Step()) == SQLITE_ROW) {
      const char* key = reinterpret_cast<const char*>(sqlite3_column_text(meta.get(), 0));
      if (std::strcmp(key, "next_handle") == 0) {
        next = static_cast<DDHandle>(sqlite3_column_int64(meta.get(), 1));
        have_next = true;
        continue;
      }
      const char* text = reinterpret_cast<const char*>(sqlite3_column_text(meta.get(), 1));
      have_counts = text != nullptr;
      for (char* end = nullptr; have_counts && *text; text = end) {
        counts.push_back(std::strtoull(text, &end, 10));
        have_counts = end != text;
      }
    }
    if (rc != SQLITE_DONE) return MapError(rc);
    // Without both (or with counts that do not read) the file is read whole,
    // which counts and finds the handles itself.
    if (!have_counts || !have_next) return DD_OK;
  }
  *on_demand = true;
  Store& s = d.store;
  s.LoadOnDemand(this, counts);
  on_demand_ = &s;
  s.ReserveHandles(std::max<DDHandle>(next, 1));
  (void)s.LoadObject(kDDRootHandle, kDDNoHandle, DDKind::Root, "", 0);
  DDStatus st = LoadNames(s);
  if (st == DD_OK) st = LoadRootRow(s);
  if (st == DD_OK) st = LoadRest(d);
  return st;
}

DDStatus Storage::LoadRootRow(Store& s) {
  sqlite3_stmt* q = nullptr;
  int rc = FindRow(kDDRootHandle, &q);
  DDStatus st = DD_OK;
  if (rc == SQLITE_ROW) st = AddRowContent(s, kDDRootHandle, q);
  if (q) sqlite3_reset(q);
  return rc == SQLITE_ROW || rc == SQLITE_DONE ? st : MapError(rc);
}

int Storage::FindRow(DDHandle h, sqlite3_stmt** out) {
  *out = nullptr;
  if (!row_query_) {
    const int rc = sqlite3_prepare_v2(
        db_,
        "SELECT parent, kind, name, position, properties, children FROM objects WHERE handle = ?",
        -1, &row_query_, nullptr);
    if (rc != SQLITE_OK) return rc;
  }
  sqlite3_bind_int64(row_query_, 1, h);
  *out = row_query_;
  return sqlite3_step(row_query_);
}

DDStatus Storage::AddRowContent(Store& s, DDHandle h, sqlite3_stmt* row) {
  const char* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 4));
  if (text && !AddProperties(s, h, std::string_view(text, sqlite3_column_bytes(row, 4))))
    return DD_ERR_NOT_A_DICTIONARY;
  // The handles of the children, four bytes each (little-endian).
  const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(row, 5));
  const auto size = static_cast<std::size_t>(sqlite3_column_bytes(row, 5));
  if (size % 4 != 0) {
    damage_ = "the children of object " + std::to_string(h) + " cannot be read";
    return DD_ERR_NOT_A_DICTIONARY;
  }
  std::vector<DDHandle> handles(size / 4);
  if (size) std::memcpy(handles.data(), bytes, size);
  s.Mutable(h).child_list.Assign(handles.data(), handles.data() + handles.size());
  return DD_OK;
}

DDStatus Storage::BeginRead() {
  if (locked_) return DD_OK;
  wait_.Start(false);
  DDStatus st = MapError(Exec(db_, "BEGIN"));
  if (st != DD_OK) return st;
  reading_ = true;
  std::int64_t generation;
  if (int rc = FileGeneration(db_, &generation)) return MapError(rc);
  return generation == generation_ && !FileMoved(db_) ? DD_OK : DD_ERR_CHANGED_ELSEWHERE;
}

void Storage::EndRead() {
  if (reading_) (void)Exec(db_, "COMMIT");
  reading_ = false;
}

bool Storage::LoadChildren(Store& s, DDHandle parent) {
  if (load_status_ != DD_OK) return false;
  DDStatus st = BeginRead();
  if (st == DD_OK) st = LoadChildRows(s, parent);
  EndRead();
  load_status_ = st;
  return st == DD_OK;
}

DDStatus Storage::LoadChildRows(Store& s, DDHandle parent) {
  // The handles read with the parent, in order; each row brings itself in.
  HandleList handles;
  handles.swap(s.Mutable(parent).child_list);
  DDStatus st = DD_OK;
  for (std::size_t i = 0; i < handles.size() && st == DD_OK; ++i) {
    const DDHandle h = handles[i];
    sqlite3_stmt* q = nullptr;
    const int rc = FindRow(h, &q);
    if (rc == SQLITE_ROW) {
      const int kind = sqlite3_column_int(q, 1);
      const char* name = reinterpret_cast<const char*>(sqlite3_column_text(q, 2));
      if (h != kDDRootHandle && sqlite3_column_int64(q, 0) == parent && kind >= 0 &&
          kind < static_cast<int>(DDKind::Count) &&
          s.LoadObject(h, parent, static_cast<DDKind>(kind), name ? name : "",
                       static_cast<std::uint32_t>(sqlite3_column_int64(q, 3))))
        st = AddRowContent(s, h, q);
    } else if (rc != SQLITE_DONE) {
      st = MapError(rc);
    }
    if (q) sqlite3_reset(q);
  }
  return st;
}

bool Storage::ParentInFile(DDHandle h, DDHandle* parent) {
  if (load_status_ != DD_OK) return false;
  DDStatus st = BeginRead();
  bool found = false;
  if (st == DD_OK) {
    sqlite3_stmt* q = nullptr;
    const int rc = FindRow(h, &q);
    found = rc == SQLITE_ROW;
    if (found) *parent = static_cast<DDHandle>(sqlite3_column_int64(q, 0));
    if (q) sqlite3_reset(q);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) st = MapError(rc);
  }
  EndRead();
  load_status_ = st;
  return found && st == DD_OK;
}

DDStatus Storage::LoadAll(Store& s, std::string* error) {
  if (s.Loader() != this) return DD_OK;
  if (s.LoadAll()) return DD_OK;
  *error = ErrorText(load_status_);
  return load_status_;
}
DDStatus Storage::LoadObjects(Store& s) {
  struct Row {
    DDHandle handle, parent;
    std::uint16_t kind;
    std::uint32_t position;
    std::string name;
  };
  std::vector<Row> rows;
  DDHandle next = 1;
  int rc;
  {
    Stmt meta(db_, "SELECT value FROM meta WHERE key = 'next_handle'");
    if (meta.Step() == SQLITE_ROW)
      next = static_cast<DDHandle>(sqlite3_column_int64(meta.get(), 0));
    // Read in handle order and sorted here: the file has no index by parent.
    Stmt q(db_, "SELECT handle, parent, kind, position, name FROM objects");
    while ((rc = q.Step()) == SQLITE_ROW) {
      const char* name = reinterpret_cast<const char*>(sqlite3_column_text(q.get(), 4));
      rows.push_back({static_cast<DDHandle>(sqlite3_column_int64(q.get(), 0)),
                      static_cast<DDHandle>(sqlite3_column_int64(q.get(), 1)),
                      static_cast<std::uint16_t>(sqlite3_column_int(q.get(), 2)),
                      static_cast<std::uint32_t>(sqlite3_column_int64(q.get(), 3)),
                      name ? name : ""});
      next = std::max<DDHandle>(next, rows.back().handle + 1);
    }
    if (rc != SQLITE_DONE) return MapError(rc);
  }
  std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    return a.parent != b.parent ? a.parent < b.parent : a.position < b.position;
  });
  s.ReserveHandles(next);
  // Rows are grouped by parent; place parents before children, breadth first.
  std::unordered_map<DDHandle, std::size_t> first_child;
  for (std::size_t i = rows.size(); i-- > 0;) first_child[rows[i].parent] = i;
  std::vector<DDHandle> queue{kDDRootHandle};
  for (std::size_t qi = 0; qi < queue.size(); ++qi) {
    auto it = first_child.find(queue[qi]);
    if (it == first_child.end()) continue;
    for (std::size_t i = it->second; i < rows.size() && rows[i].parent == queue[qi]; ++i) {
      const Row& r = rows[i];
      if (r.handle == kDDRootHandle || r.kind >= static_cast<std::uint16_t>(DDKind::Count) ||
          !s.LoadObject(r.handle, r.parent, static_cast<DDKind>(r.kind), r.name, r.position))
        continue;
      queue.push_back(r.handle);
    }
  }
  (void)s.LoadObject(kDDRootHandle, kDDNoHandle, DDKind::Root, "", 0);
  return DD_OK;
}

DDStatus Storage::LoadNames(Store& s) {
  FileNames* names = &file_names_;
  Stmt n(db_, "SELECT id, name FROM property_names");
  int rc;
  while ((rc = n.Step()) == SQLITE_ROW) {
    const char* name = reinterpret_cast<const char*>(sqlite3_column_text(n.get(), 1));
    // More names than a store holds (a damaged file): nothing to intern them as.
    if (s.NameCount() >= Store::kMaxNames) return DD_ERR_OUT_OF_MEMORY;
    const std::uint32_t sid = s.Intern(name ? name : "");
    const std::int64_t id = sqlite3_column_int64(n.get(), 0);
    RememberName(sid, id);
    (*names)[id] = sid;
  }
  names_in_file_ = true;
  return MapError(rc);
}

std::uint32_t Storage::StoreNameId(const FileNames& names, std::int64_t file_id) {
  auto it = names.find(file_id);
  return it == names.end() ? UINT32_MAX : it->second;
}

DDStatus Storage::LoadProperties(Store& s) {
  Stmt q(db_, "SELECT handle, properties FROM objects WHERE properties IS NOT NULL");
  int rc;
  while ((rc = q.Step()) == SQLITE_ROW) {
    auto h = static_cast<DDHandle>(sqlite3_column_int64(q.get(), 0));
    if (!s.Alive(h)) continue;
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(q.get(), 1));
    std::string_view json(text ? text : "", text ? sqlite3_column_bytes(q.get(), 1) : 0);
    if (!AddProperties(s, h, json)) return DD_ERR_NOT_A_DICTIONARY;
  }
  return MapError(rc);
}

bool Storage::AddProperties(Store& s, DDHandle h, std::string_view json) {
  PropertyJsonReader reader;
  const bool read = reader.Read(json, [&](const DecodedProp& p) {
    std::uint32_t name = StoreNameId(file_names_, p.name_id);
    if (name != UINT32_MAX) s.LoadProp(h, name, p.index, p.type, p.i, p.d, p.bytes);
  });
  if (!read) damage_ = "the properties of object " + std::to_string(h) + " cannot be read";
  return read;
}

DDStatus Storage::LoadPropertyTable(Store& s) {
  const FileNames& names = file_names_;
  Stmt q(db_, "SELECT object, name_id, idx, type, value FROM properties");
  int rc;
  while ((rc = q.Step()) == SQLITE_ROW) {
    auto h = static_cast<DDHandle>(sqlite3_column_int64(q.get(), 0));
    int type = sqlite3_column_int(q.get(), 3);
    if (!s.Alive(h) || type <= 0 || type > static_cast<int>(PType::DoubleArray)) continue;
    std::uint32_t name = StoreNameId(names, sqlite3_column_int64(q.get(), 1));
    if (name == UINT32_MAX) continue;
    auto t = static_cast<PType>(type);
    std::string_view bytes;
    if (IsPooled(t)) {
      const void* p = t == PType::Text ? static_cast<const void*>(sqlite3_column_text(q.get(), 4))
                                       : sqlite3_column_blob(q.get(), 4);
      int n = sqlite3_column_bytes(q.get(), 4);
      bytes = std::string_view(static_cast<const char*>(p), p ? n : 0);
      if (t == PType::DoubleArray && bytes.size() < 8) continue;
    }
    s.LoadProp(h, name, static_cast<std::uint32_t>(sqlite3_column_int64(q.get(), 2)), t,
               sqlite3_column_int64(q.get(), 4), sqlite3_column_double(q.get(), 4), bytes);
  }
  return MapError(rc);
}

DDStatus Storage::LoadRest(Dictionary& d) {
  Stmt m(db_, "SELECT type, number, text1, text2 FROM messages ORDER BY seq");
  int rc;
  while ((rc = m.Step()) == SQLITE_ROW) {
    auto text = [&](int col) {
      const unsigned char* t = sqlite3_column_text(m.get(), col);
      return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
    };
    d.messages.push_back({static_cast<std::uint16_t>(sqlite3_column_int(m.get(), 0)),
                          static_cast<std::uint16_t>(sqlite3_column_int(m.get(), 1)),
                          sqlite3_column_type(m.get(), 2) != SQLITE_NULL,
                          sqlite3_column_type(m.get(), 3) != SQLITE_NULL, text(2), text(3)});
  }
  if (rc != SQLITE_DONE) return MapError(rc);
  d.messages_saved = static_cast<std::uint32_t>(d.messages.size());
  Stmt e(db_, "SELECT name, value FROM environment");
  while (e.Step() == SQLITE_ROW)
    d.env[reinterpret_cast<const char*>(sqlite3_column_text(e.get(), 0))] =
        reinterpret_cast<const char*>(sqlite3_column_text(e.get(), 1));
  Stmt g(db_, "SELECT id, value FROM global_properties");
  while (g.Step() == SQLITE_ROW)
    d.globals[sqlite3_column_int(g.get(), 0)] = sqlite3_column_int(g.get(), 1);
  d.settings_dirty = false;
  return DD_OK;
}

DDStatus Storage::Save(Dictionary& d, bool full, std::string* error, QvDDSaveStats* stats) {
  if (read_only_) {
    *error = Describe(DD_ERR_READ_ONLY, path_, nullptr);
    return DD_ERR_READ_ONLY;
  }
  // A file of a version before properties lived in the objects' rows is
  // rewritten whole in the current form.
  const bool rewrite = full || file_version_ < kChildListVersion;
  // A part of the file that could not be read is not in memory: a save must
  // not act as if the dictionary were whole.
  DDStatus st = load_status_;
  if (st == DD_OK && rewrite && d.store.Loader() == this && !d.store.LoadAll()) st = load_status_;
  if (st != DD_OK) {
    *error = ErrorText(st);
    return st;
  }
  st = Lock(false);
  if (st == DD_OK && !replacing_) st = CheckUnchanged();
  if (st == DD_OK) st = Commit(d, rewrite, stats);
  if (st != DD_OK) {
    std::string message = Describe(st, path_, st == DD_ERR_CHANGED_ELSEWHERE ? nullptr : db_);
    Release();
    // Names given ids in the failed transaction are not in the file.
    for (std::uint32_t sid : new_names_) name_ids_[sid] = -1;
    new_names_.clear();
    *error = message;
    return st;
  }
  new_names_.clear();
  names_in_file_ = true;
  file_version_ = kSchemaVersion;
  created_ = replacing_ = false;
  if (rewrite)
    d.store.MarkAllPersisted();
  else
    d.store.MarkSaved();
  d.messages_saved = static_cast<std::uint32_t>(d.messages.size());
  d.messages_rewrite = false;
  d.settings_dirty = false;
  return DD_OK;
}

DDStatus Storage::CheckUnchanged() {
  std::int64_t generation;
  if (int rc = FileGeneration(db_, &generation)) return MapError(rc);
  return generation == generation_ && !FileMoved(db_) ? DD_OK : DD_ERR_CHANGED_ELSEWHERE;
}

// Writes and commits under the lock; the generation goes one up.
DDStatus Storage::Commit(Dictionary& d, bool rewrite, QvDDSaveStats* stats) {
  std::int64_t generation;
  if (int rc = FileGeneration(db_, &generation)) return MapError(rc);
  generation = std::max<std::int64_t>(generation, 0) + 1;
  if (g_page_budget) {
    Stmt pc(db_, "PRAGMA page_count");
    std::int64_t pages = pc.Step() == SQLITE_ROW ? sqlite3_column_int64(pc.get(), 0) : 0;
    std::string sql = "PRAGMA max_page_count=" + std::to_string(pages + g_page_budget);
    (void)Exec(db_, sql.c_str());
  } else {
    (void)Exec(db_, "PRAGMA max_page_count=1073741823");
  }
  // A cache that holds a big save keeps SQLite from spilling pages to the
  // file before the commit (which would keep readers out from then on).
  (void)Exec(db_, "PRAGMA cache_size=-65536");
  DDStatus st = WriteAll(d, rewrite, generation, stats);
  if (st != DD_OK) return st;
  // The commit waits (as long as the open may) for readers of the moment.
  wait_.Start(false);
  if ((st = MapError(Exec(db_, "COMMIT")))) return st;
  locked_ = false;
  generation_ = generation;
  return DD_OK;
}

DDStatus Storage::WriteAll(Dictionary& d, bool rewrite, std::int64_t generation,
                           QvDDSaveStats* stats) {
  int rc;
  // A rewrite also drops what older versions had (their property table and
  // version 1's index by parent).
  if (rewrite && (rc = Exec(db_, kDropForRewrite))) return MapError(rc);
  if ((rc = Exec(db_, kSchema))) return MapError(rc);
  if (rewrite) {
    if (DDStatus st = WriteTypeTables()) return st;
  }
  if (DDStatus st = WriteObjects(d, rewrite, stats)) return st;
  if (DDStatus st = WriteMessagesAndSettings(d, rewrite, stats)) return st;
  Stmt meta(db_, "INSERT OR REPLACE INTO meta VALUES (?, ?)");
  if ((rc = meta.Text(1, "format").Text(2, kFormat).Run())) return MapError(rc);
  if ((rc = meta.Text(1, "schema_version").Int(2, kSchemaVersion).Run())) return MapError(rc);
  if ((rc = meta.Text(1, "next_handle").Int(2, d.store.NextHandle()).Run())) return MapError(rc);
  if ((rc = meta.Text(1, "generation").Int(2, generation).Run())) return MapError(rc);
  std::string counts;
  for (std::uint64_t n : d.store.KindCounts())
    counts += (counts.empty() ? "" : " ") + std::to_string(n);
  if ((rc = meta.Text(1, "kind_counts").Text(2, counts).Run())) return MapError(rc);
  return DD_OK;
}

// The names of kinds and property types, for SQL readers.
DDStatus Storage::WriteTypeTables() {
  int rc = Exec(db_, "DELETE FROM kinds; DELETE FROM property_types;");
  if (rc != SQLITE_OK) return MapError(rc);
  Stmt kind(db_, "INSERT INTO kinds VALUES (?, ?)");
  for (int k = 0; k < static_cast<int>(DDKind::Count); ++k)
    if ((rc = kind.Int(1, k).Text(2, QvDDKindName(static_cast<DDKind>(k))).Run()))
      return MapError(rc);
  Stmt type(db_, "INSERT INTO property_types VALUES (?, ?)");
  for (int t = 1; t <= static_cast<int>(PType::DoubleArray); ++t)
    if ((rc = type.Int(1, t).Text(2, kTypeNames[t]).Run())) return MapError(rc);
  return DD_OK;
}

// One row per object that is new or changed (its name, place or
// properties), in handle order so that the rows append to the table.
DDStatus Storage::WriteObjects(Dictionary& d, bool rewrite, QvDDSaveStats* stats) {
  Store& s = d.store;
  int rc;
  // Until this storage has read or written the file's names, the file's
  // names (of a dictionary that a save-as replaces) are not ours.
  if (!names_in_file_ && (rc = Exec(db_, "DELETE FROM property_names"))) return MapError(rc);
  if (!rewrite) {
    Stmt del(db_, "DELETE FROM objects WHERE handle = ?");
    for (DDHandle h : s.DeletedPersisted()) {
      if ((rc = del.Int(1, h).Run())) return MapError(rc);
      ++stats->objects_deleted;
    }
  }
  std::vector<DDHandle> rows;
  if (DDStatus st = RowsToWrite(s, rewrite, &rows, stats)) return st;
  // Chunks of whole batches: a chunk's bytes are written before it goes back.
  PropertyTextQueue queue(s, rows, name_ids_, kChunkBatches * kBatchRows);
  BatchInsert put(db_, "INSERT OR REPLACE INTO objects", 7);
  // A rewrite fills an empty table in handle order: a row whose handle is
  // one above the last row's goes in without it, so that SQLite numbers it
  // (the highest rowid plus one, the same) and appends it without searching
  // the table for its handle. The two statements take turns in row order.
  BatchInsert append(db_, "INSERT INTO objects(parent, kind, name, position, properties, children)",
                     6);
  std::int64_t last = -1;
  std::size_t i = 0;
  while (const RowChunk* chunk = queue.Next()) {
    for (const RowCells& r : chunk->rows) {
      const bool next = rewrite && last >= 0 && r.handle == last + 1;
      BatchInsert& to = next ? append : put;
      BatchInsert& other = next ? put : append;
      if (other.Rows() && (rc = other.Flush())) return MapError(rc);
      last = r.handle;
      if (!next) to.Int(r.handle);
      to.Int(r.handle == 0 ? -1 : std::int64_t(r.parent)).Int(r.kind);
      to.Text(chunk->Bytes(r.name_at, r.name_size)).Int(r.position);
      if (r.text_size == 0)
        to.Null();
      else
        to.Text(chunk->Bytes(r.text_at, r.text_size));
      if (r.children_size == 0)
        to.Null();
      else
        to.Blob(chunk->Bytes(r.children_at, r.children_size));
      if ((rc = to.EndRow())) return MapError(rc);
      if (g_save_hook && ++i % 1000 == 0) g_save_hook(i);
    }
    // The bytes are bound without a copy: they are written before the chunk
    // goes back to the queue.
    if ((rc = put.Flush()) || (rc = append.Flush())) return MapError(rc);
  }
  if (queue.failed()) return DD_ERR_OUT_OF_MEMORY;
  return rewrite ? CheckLastHandle(last) : DDStatus{DD_OK};
}

// After a rewrite: the highest handle in the table must be that of the last
// row written (the rows SQLite numbered got the handles they should have).
DDStatus Storage::CheckLastHandle(std::int64_t last) {
  Stmt q(db_, "SELECT max(handle) FROM objects");
  int rc = q.rc() == SQLITE_OK ? q.Step() : q.rc();
  if (rc != SQLITE_ROW) return MapError(rc);
  const bool empty = sqlite3_column_type(q.get(), 0) == SQLITE_NULL;
  const bool ends_there = empty ? last < 0 : sqlite3_column_int64(q.get(), 0) == last;
  return ends_there ? DDStatus{DD_OK} : DDStatus{DD_ERR_IO};
}

// The live objects that are new or changed, in handle order, counted in
// `stats`; their lists of children without the handles of deleted children
// (the rows are made on another thread, which only reads the store). Every
// property name gets its id in the file first.
DDStatus Storage::RowsToWrite(Store& s, bool rewrite, std::vector<DDHandle>* rows,
                              QvDDSaveStats* stats) {
  std::int64_t id;
  for (std::uint32_t name = 0; name < s.NameCount(); ++name)
    if (int rc = FileNameId(s, name, &id)) return MapError(rc);
  auto add = [&](DDHandle h) {
    const Object& o = s.Get(h);
    const bool fresh = rewrite || !(o.flags & kPersisted);
    if (!fresh && !(o.flags & (kRowDirty | kPropsDirty))) return;
    rows->push_back(h);
    if (o.holes) (void)s.ChildHandles(h);
    if (fresh || (o.flags & kRowDirty)) ++stats->objects_written;
    if (fresh || (o.flags & kPropsDirty)) stats->properties_written += o.props.size();
  };
  if (rewrite) {
    for (DDHandle h = 0; h < s.Size(); ++h)
      if (s.Alive(h)) add(h);
  } else {
    for (DDHandle h : s.DirtyQueue())
      if (s.Alive(h)) add(h);
    std::sort(rows->begin(), rows->end());
  }
  return DD_OK;
}

DDStatus Storage::WriteMessagesAndSettings(Dictionary& d, bool rewrite, QvDDSaveStats* stats) {
  int rc;
  if ((rewrite || d.messages_rewrite) && (rc = Exec(db_, "DELETE FROM messages")))
    return MapError(rc);
  std::size_t first = rewrite || d.messages_rewrite ? 0 : d.messages_saved;
  Stmt put_msg(db_, "INSERT INTO messages VALUES (?, ?, ?, ?, ?)");
  for (std::size_t i = first; i < d.messages.size(); ++i) {
    const Message& m = d.messages[i];
    put_msg.Int(1, static_cast<std::int64_t>(i)).Int(2, m.type).Int(3, m.number);
    if (m.has_text1)
      put_msg.Text(4, m.text1);
    else
      put_msg.Null(4);
    if (m.has_text2)
      put_msg.Text(5, m.text2);
    else
      put_msg.Null(5);
    if ((rc = put_msg.Run())) return MapError(rc);
    ++stats->messages_written;
  }
  if (!rewrite && !d.settings_dirty) return DD_OK;
  if ((rc = Exec(db_, "DELETE FROM environment; DELETE FROM global_properties")))
    return MapError(rc);
  Stmt env(db_, "INSERT INTO environment VALUES (?, ?)");
  for (const auto& [k, v] : d.env)
    if ((rc = env.Text(1, k).Text(2, v).Run())) return MapError(rc);
  Stmt glob(db_, "INSERT INTO global_properties VALUES (?, ?)");
  for (const auto& [k, v] : d.globals)
    if ((rc = glob.Int(1, k).Int(2, v).Run())) return MapError(rc);
  return DD_OK;
}

void Storage::RememberName(std::uint32_t store_id, std::int64_t file_id) {
  if (store_id >= name_ids_.size()) name_ids_.resize(store_id + 1, -1);
  name_ids_[store_id] = file_id;
  next_name_id_ = std::max(next_name_id_, file_id + 1);
}

int Storage::FileNameId(const Store& s, std::uint32_t store_id, std::int64_t* out) {
  if (store_id < name_ids_.size() && name_ids_[store_id] >= 0) {
    *out = name_ids_[store_id];
    return SQLITE_OK;
  }
  Stmt put(db_, "INSERT INTO property_names VALUES (?, ?)");
  std::int64_t id = next_name_id_;
  int rc = put.Int(1, id).Text(2, s.NameOf(store_id)).Run();
  if (rc != SQLITE_OK) return rc;
  RememberName(store_id, id);
  new_names_.push_back(store_id);
  *out = id;
  return SQLITE_OK;
}

}  // namespace qvdd
