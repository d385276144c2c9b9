// SQLite storage of a dictionary. A Storage object is the open file of one
// dictionary: it stays open from the open or first save until the dictionary
// is dropped. Opened for writing it holds the file's writer lock until the
// save (or the drop); every save checks that the file is still at the
// generation it read. The schema is described in docs/data-dictionary.md.
//
// A dictionary opened for writing reads its objects on demand (see Store):
// the open reads the root, the counts by kind and the messages; the rest
// is read by handle (each row lists its children) as it is used, in the write
// transaction until the save and after it in short read transactions that
// check the generation first.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "store.h"
#include "writer_lock.h"

#include "qvddapi/qvddhost.h"

struct sqlite3;
struct sqlite3_stmt;

namespace qvdd {

class Dictionary;

class Storage : public ObjectLoader {
 public:
  ~Storage() override;
  Storage(const Storage&) = delete;
  Storage& operator=(const Storage&) = delete;

  // Opens the dictionary file `path` as `options` say and loads it into *out
  // (which then owns the storage). On failure *error says why and nothing is
  // changed.
  static qvddapi::DDStatus Open(const std::string& path, const qvddapi::QvDDOpenOptions& options,
                                std::unique_ptr<Dictionary>* out, std::string* error);
  // Opens or creates `path` as the target of a full save (save as), which
  // replaces what it holds. A file that exists must be a dictionary file.
  static qvddapi::DDStatus Attach(const std::string& path, std::uint32_t wait_ms,
                                  std::unique_ptr<Storage>* out, std::string* error);

  // Writes the changes of `d` (everything when `full`) in one transaction.
  // On failure the file keeps its content and `d` keeps its change marks.
  qvddapi::DDStatus Save(Dictionary& d, bool full, std::string* error,
                         qvddapi::QvDDSaveStats* stats);

  // Reads every object of the file not read yet into `s` (before the file
  // is let go or a save to another path); on failure *error says why.
  qvddapi::DDStatus LoadAll(Store& s, std::string* error);

  bool LoadChildren(Store& s, DDHandle parent) override;
  bool ParentInFile(DDHandle h, DDHandle* parent) override;

  const std::string& path() const { return path_; }
  std::uint32_t wait_ms() const { return wait_.wait_ms(); }

 private:
  Storage(std::string path, const qvddapi::QvDDOpenOptions& options)
      : path_(std::move(path)), wait_(path_, options.wait_ms, options.waiting, options.context) {}
  // Connects to the file; `create` makes a missing file.
  qvddapi::DDStatus Connect(bool create);
  // One attempt of Open: DD_OK, a failure, or `*again` when the file was
  // removed or replaced while this one waited for its lock.
  qvddapi::DDStatus OpenOnce(const qvddapi::QvDDOpenOptions& options,
                             std::unique_ptr<Dictionary>* out, bool* again);
  // Takes the writer lock: DD_OK, DD_ERR_LOCK_TIMEOUT or another failure.
  // `announce`: the host hears when the wait begins; `no_wait`: give up at once.
  qvddapi::DDStatus Lock(bool announce, bool no_wait = false);
  // DD_OK when the file is the one this storage read, at the same generation;
  // else DD_ERR_CHANGED_ELSEWHERE (or the failure of the read). Under the lock.
  qvddapi::DDStatus CheckUnchanged();
  qvddapi::DDStatus Commit(Dictionary& d, bool rewrite, qvddapi::QvDDSaveStats* stats);
  // Drops the write transaction (and with it the lock).
  void Release();
  // The text of a failure of this file.
  std::string ErrorText(qvddapi::DDStatus st) const;
  qvddapi::DDStatus Load(Dictionary& d);
  // Reads what an open for writing needs at once; *on_demand false when the
  // file is of a version without the counts (it is then read whole).
  qvddapi::DDStatus LoadStart(Dictionary& d, bool* on_demand);
  qvddapi::DDStatus LoadRootRow(Store& s);
  qvddapi::DDStatus LoadChildRows(Store& s, DDHandle parent);
  // Steps the query of the row of h: SQLITE_ROW (*out then holds it, to be
  // reset), SQLITE_DONE or a failure.
  int FindRow(DDHandle h, sqlite3_stmt** out);
  // The properties and children's handles of the row of h, loaded.
  qvddapi::DDStatus AddRowContent(Store& s, DDHandle h, sqlite3_stmt* row);
  // A read on demand: in the write transaction, or in a read transaction of
  // its own at the generation this storage read or saved.
  qvddapi::DDStatus BeginRead();
  void EndRead();
  qvddapi::DDStatus LoadObjects(Store& s);
  // The store's ids of the file's property name ids, while loading.
  using FileNames = std::unordered_map<std::int64_t, std::uint32_t>;
  qvddapi::DDStatus LoadNames(Store& s);
  // The store's id of a name id of the file; UINT32_MAX when unknown.
  static std::uint32_t StoreNameId(const FileNames& names, std::int64_t file_id);
  // Properties of a file of version 3 or later (in the objects' rows) and of
  // older files (a table of one row per value).
  qvddapi::DDStatus LoadProperties(Store& s);
  qvddapi::DDStatus LoadPropertyTable(Store& s);
  // Adds the properties text `json` of h to the store; false when damaged.
  bool AddProperties(Store& s, DDHandle h, std::string_view json);
  qvddapi::DDStatus LoadRest(Dictionary& d);
  qvddapi::DDStatus WriteAll(Dictionary& d, bool rewrite, std::int64_t generation,
                             qvddapi::QvDDSaveStats* stats);
  qvddapi::DDStatus WriteTypeTables();
  qvddapi::DDStatus WriteObjects(Dictionary& d, bool rewrite, qvddapi::QvDDSaveStats* stats);
  qvddapi::DDStatus CheckLastHandle(std::int64_t last);
  qvddapi::DDStatus RowsToWrite(Store& s, bool rewrite, std::vector<DDHandle>* rows,
                                qvddapi::QvDDSaveStats* stats);
  qvddapi::DDStatus WriteMessagesAndSettings(Dictionary& d, bool rewrite,
                                             qvddapi::QvDDSaveStats* stats);
  // Property names are stored once, in property_names; these map the store's
  // interned ids to the file's ids (-1: not in the file yet).
  void RememberName(std::uint32_t store_id, std::int64_t file_id);
  int FileNameId(const Store& s, std::uint32_t store_id, std::int64_t* out);

  sqlite3* db_ = nullptr;
  std::string path_;
  LockWait wait_;
  bool read_only_ = false;
  bool locked_ = false;           // in the write transaction that holds the writer lock
  bool created_ = false;          // the open made the file and nothing was saved to it yet
  bool replacing_ = false;        // a save as: the save replaces whatever the file holds
  std::int64_t generation_ = -1;  // the file's generation when read (-1: no tables)
  int file_version_ = 0;          // schema version of the file (0: no tables yet)
  std::string damage_;            // what a load found damaged, for the error text
  std::vector<std::int64_t> name_ids_;
  std::vector<std::uint32_t> new_names_;  // given ids in the running save
  std::int64_t next_name_id_ = 1;
  bool names_in_file_ = false;  // property_names holds this storage's names
  FileNames file_names_;
  // Loading on demand: the store read into, the statements, whether a read
  // transaction of its own is open, and the first failure (saves then fail).
  Store* on_demand_ = nullptr;
  sqlite3_stmt* row_query_ = nullptr;
  bool reading_ = false;
  qvddapi::DDStatus load_status_ = qvddapi::DD_OK;
};

// Test hooks (see qvddfault.h).
extern std::uint32_t g_page_budget;
extern void (*g_save_hook)(std::uint64_t);

}  // namespace qvdd
