// The registry in memory: hives of keys holding values (internal to qvwin32).
//
// Names are UTF-8. Keys and values are found without regard to case and keep the
// case they were created with. Value data is kept as Windows keeps it: string
// types (REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ) as UTF-16LE bytes, everything else
// as the bytes given.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "qvwin32/types.h"

namespace qvwin32 {

// The hives the file holds, in the order it writes them. HKEY_CLASSES_ROOT is
// not one: it is HKEY_LOCAL_MACHINE\Software\Classes.
enum class Hive { kLocalMachine, kCurrentUser, kUsers };
constexpr int kHiveCount = 3;
const char* HiveName(Hive hive);
// The hive (or HKEY_CLASSES_ROOT, with `classes_root` set) named `name`; false
// for an unknown name.
bool HiveFromName(std::string_view name, Hive* hive, bool* classes_root);

// `name` folded for comparison: upper case for ASCII, Latin-1, Latin
// Extended-A, Greek and Cyrillic letters (Windows compares upper-cased names).
std::string FoldName(std::string_view name);

// True when `type` holds UTF-16 text.
bool IsStringType(DWORD type);
// UTF-8 text as UTF-16LE bytes (invalid UTF-8 becomes U+FFFD), and back: the
// UTF-16 code units of UTF-16LE bytes (an odd last byte is dropped).
std::string Utf16Bytes(std::string_view utf8);
std::u16string Utf16Units(std::string_view bytes);

struct RegValue {
  std::string name;
  DWORD type = 0;
  std::string data;
};

class RegKey {
 public:
  explicit RegKey(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }

  // Values in the order they were first written.
  const std::vector<RegValue>& values() const { return values_; }
  const RegValue* FindValue(std::string_view name) const;
  // Sets the value `name` (adding it at the end if new). Returns false when it
  // already had this type and data.
  bool SetValue(std::string_view name, DWORD type, std::string data);
  bool DeleteValue(std::string_view name);

  // Sub-keys in folded-name order.
  const std::map<std::string, std::unique_ptr<RegKey>>& sub_keys() const { return sub_keys_; }
  RegKey* FindSubKey(std::string_view name) const;
  // The sub-key `name`, created if missing (*created tells which).
  RegKey* AddSubKey(std::string_view name, bool* created);
  bool DeleteSubKey(std::string_view name);

 private:
  std::string name_;
  std::vector<RegValue> values_;
  std::unordered_map<std::string, std::size_t> value_index_;  // folded name -> position
  std::map<std::string, std::unique_ptr<RegKey>> sub_keys_;   // folded name -> key
};

struct Registry {
  Registry();
  RegKey& root(Hive hive) { return *roots[static_cast<int>(hive)]; }
  const RegKey& root(Hive hive) const { return *roots[static_cast<int>(hive)]; }

  // The key at `path` (names, any case) below the hive's root; null if missing.
  RegKey* Find(Hive hive, const std::vector<std::string>& path) const;

  std::unique_ptr<RegKey> roots[kHiveCount];
};

}  // namespace qvwin32
