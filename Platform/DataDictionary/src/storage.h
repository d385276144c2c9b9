// SQLite storage of a dictionary. A Storage object is the open file of one
// dictionary: it stays open (and locked against writers in other processes)
// from the open or first save until the dictionary is dropped. The schema is
// described in docs/data-dictionary.md.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "store.h"

#include "qvddapi/qvddhost.h"

struct sqlite3;

namespace qvdd {

class Dictionary;

class Storage {
 public:
  ~Storage();
  Storage(const Storage&) = delete;
  Storage& operator=(const Storage&) = delete;

  // Opens the dictionary file `path` and loads it into *out (which then owns
  // the storage). On failure *error says why and nothing is changed.
  static qvddapi::DDStatus Open(const std::string& path, std::unique_ptr<Dictionary>* out,
                                std::string* error);
  // Opens or creates `path` as the target of a full save (save as). A file
  // that exists must be a dictionary file.
  static qvddapi::DDStatus Attach(const std::string& path, std::unique_ptr<Storage>* out,
                                  std::string* error);

  // Writes the changes of `d` (everything when `full`) in one transaction.
  // On failure the file keeps its content and `d` keeps its change marks.
  qvddapi::DDStatus Save(Dictionary& d, bool full, std::string* error,
                         qvddapi::QvDDSaveStats* stats);

  const std::string& path() const { return path_; }

 private:
  Storage(sqlite3* db, std::string path, bool read_only)
      : db_(db), path_(std::move(path)), read_only_(read_only) {}
  qvddapi::DDStatus Load(Dictionary& d);
  qvddapi::DDStatus LoadObjects(Store& s);
  // The store's ids of the file's property name ids, while loading.
  using FileNames = std::unordered_map<std::int64_t, std::uint32_t>;
  qvddapi::DDStatus LoadNames(Store& s, FileNames* names);
  // The store's id of a name id of the file; UINT32_MAX when unknown.
  static std::uint32_t StoreNameId(const FileNames& names, std::int64_t file_id);
  // Properties of a file of version 3 or later (in the objects' rows) and of
  // older files (a table of one row per value).
  qvddapi::DDStatus LoadProperties(Store& s, const FileNames& names);
  qvddapi::DDStatus LoadPropertyTable(Store& s, const FileNames& names);
  qvddapi::DDStatus LoadRest(Dictionary& d);
  qvddapi::DDStatus WriteAll(Dictionary& d, bool rewrite, qvddapi::QvDDSaveStats* stats);
  qvddapi::DDStatus WriteTypeTables();
  qvddapi::DDStatus WriteObjects(Dictionary& d, bool rewrite, qvddapi::QvDDSaveStats* stats);
  qvddapi::DDStatus RowsToWrite(const Store& s, bool rewrite, std::vector<DDHandle>* rows);
  qvddapi::DDStatus WriteMessagesAndSettings(Dictionary& d, bool rewrite,
                                             qvddapi::QvDDSaveStats* stats);
  // Property names are stored once, in property_names; these map the store's
  // interned ids to the file's ids (-1: not in the file yet).
  void RememberName(std::uint32_t store_id, std::int64_t file_id);
  int FileNameId(const Store& s, std::uint32_t store_id, std::int64_t* out);

  sqlite3* db_;
  std::string path_;
  bool read_only_;
  int file_version_ = 0;  // schema version of the file (0: no tables yet)
  std::string damage_;    // what a load found damaged, for the error text
  std::vector<std::int64_t> name_ids_;
  std::vector<std::uint32_t> new_names_;  // given ids in the running save
  std::int64_t next_name_id_ = 1;
  bool names_in_file_ = false;  // property_names holds this storage's names
};

// Test hooks (see qvddfault.h).
extern std::uint32_t g_page_budget;
extern void (*g_save_hook)(std::uint64_t);

}  // namespace qvdd
