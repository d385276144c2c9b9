// The registry functions of registry.h over the registry file (reg_store.h).
#include "qvwin32/registry.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "qvwin32/text.h"
#include "reg_store.h"
#include "reg_tree.h"

namespace {

using qvwin32::Hive;
using qvwin32::Registry;
using qvwin32::RegKey;
using qvwin32::RegValue;

// The generic rights and MAXIMUM_ALLOWED, which GrantedAccess turns into key rights.
constexpr REGSAM kGenericRead = 0x80000000u;
constexpr REGSAM kGenericWrite = 0x40000000u;
constexpr REGSAM kGenericExecute = 0x20000000u;
constexpr REGSAM kGenericAll = 0x10000000u;
constexpr REGSAM kMaximumAllowed = 0x02000000u;
// SplitPath counts this limit in wchar_t units of the widened name, not in UTF-8 bytes.
constexpr std::size_t kMaxKeyNameLength = 255;  // characters
// Handle values in this range are the predefined root keys. Resolve and RegCloseKey recognise them
// by value, and they are never put in the handle table.
constexpr std::uintptr_t kFirstPredefined = 0x80000000u;
constexpr std::uintptr_t kLastPredefined = 0x80000006u;  // HKEY_DYN_DATA
// EnumKeyImpl zeroes this many bytes at last_write_time.
constexpr std::size_t kFileTimeSize = 8;                 // sizeof(FILETIME)

// An open key: where it is and what its handle may do.
struct OpenKey {
  // The key is identified by hive and names rather than by a pointer, so each call looks it up
  // again in the registry as the file holds it at that moment.
  Hive hive = Hive::kLocalMachine;
  std::vector<std::string> path;  // key names below the hive's root
  // The rights granted when the handle was opened, already expanded by GrantedAccess.
  REGSAM access = 0;
  // A root key (HKEY_CLASSES_ROOT too): it exists even when the file lacks it.
  bool predefined = false;
  // Seen deleted: stays so even if a key of the same name is created again.
  bool deleted = false;
};

// One per process, reached through GetState and shared by all threads under `mutex`.
struct State {
  std::mutex mutex;
  qvwin32::RegistryStore store;
  // Maps each handle value to its open key. An entry stays until RegCloseKey erases it.
  std::unordered_map<std::uintptr_t, OpenKey> handles;  // the live handles handed out
  // The next value AddHandle hands out. It only grows, so a new key does not get the value of a
  // closed handle.
  std::uintptr_t next_handle = 0x1000;
};

State& GetState() {
  static State* state = new State;  // never destroyed: usable from static destructors
  return *state;
}

// Per thread, so QvRegistryLastErrorText gives the text from the calling thread's own last call.
// Each Call clears it, so the text lasts until that thread's next registry call.
thread_local std::string t_error_text;
thread_local std::string t_path;

// One call of a registry function: serialises it and clears the error text.
class Call {
 public:
  // Each *Impl function and RegCloseKey build a Call first. The lock it holds lasts to the end of
  // that function, so the store and the handle table are used by one thread at a time.
  Call() : lock_(GetState().mutex) { t_error_text.clear(); }

 private:
  std::lock_guard<std::mutex> lock_;
};

// Keeps the bits asked for and adds the key rights they imply. GENERIC_READ or GENERIC_EXECUTE add
// KEY_READ, GENERIC_WRITE adds KEY_WRITE, and GENERIC_ALL or MAXIMUM_ALLOWED add KEY_ALL_ACCESS.
// Example: asking 0x80000000 grants 0x80000000 | KEY_READ.
REGSAM GrantedAccess(REGSAM asked) {
  REGSAM access = asked;
  if (asked & (kGenericAll | kMaximumAllowed)) access |= KEY_ALL_ACCESS;
  if (asked & (kGenericRead | kGenericExecute)) access |= KEY_READ;
  if (asked & kGenericWrite) access |= KEY_WRITE;
  return access;
}

// The open key behind `key`: *open receives a copy, *entry the table entry (null
// for a predefined key). ERROR_INVALID_HANDLE for a handle not handed out.
LONG Resolve(State& state, HKEY key, OpenKey* open, OpenKey** entry) {
  // A predefined handle is rebuilt with full access on each call. Any other value must be in the
  // table, and its entry is copied.
  const auto value = reinterpret_cast<std::uintptr_t>(key);
  *entry = nullptr;
  if (value >= kFirstPredefined && value <= kLastPredefined) {
    *open = OpenKey{};
    open->access = KEY_ALL_ACCESS;
    open->predefined = true;
    if (key == HKEY_CLASSES_ROOT) {
      // HKEY_CLASSES_ROOT is this path below HKEY_LOCAL_MACHINE, the default hive of a new
      // OpenKey.
      open->path = {"Software", "Classes"};
    } else if (key == HKEY_CURRENT_USER) {
      open->hive = Hive::kCurrentUser;
    } else if (key == HKEY_USERS) {
      open->hive = Hive::kUsers;
    } else if (key != HKEY_LOCAL_MACHINE) {
      // Any other value in the predefined range is refused.
      return ERROR_INVALID_HANDLE;  // a predefined key this registry does not hold
    }
    return ERROR_SUCCESS;
  }
  const auto it = state.handles.find(value);
  if (it == state.handles.end()) return ERROR_INVALID_HANDLE;
  *open = it->second;
  *entry = &it->second;
  return ERROR_SUCCESS;
}

HKEY AddHandle(State& state, OpenKey open) {
  const std::uintptr_t value = state.next_handle;
  // Handle values are spaced 4 apart.
  state.next_handle += 4;
  state.handles.emplace(value, std::move(open));
  return reinterpret_cast<HKEY>(value);
}

// A name given to an A function: UTF-8, with invalid bytes made U+FFFD.
std::string NameA(LPCSTR name) {
  // A null name is treated as the empty name.
  if (name == nullptr) return {};
  std::string_view text(name);
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return QvNarrow(QvWiden(text));
  return std::string(text);
}

std::string NameW(LPCWSTR name) { return name == nullptr ? std::string() : QvNarrow(name); }

bool HasLineBreak(std::string_view name) {
  return name.find_first_of("\r\n") != std::string_view::npos;
}

// Splits a sub-key path into key names. A single "\" at the end is allowed; an
// empty name elsewhere, a name longer than 255 characters or one holding a line
// break is ERROR_INVALID_PARAMETER.
LONG SplitPath(std::string_view path, std::vector<std::string>* names) {
  names->clear();
  // One trailing backslash is removed first, so "" and "\" both give no names, which means the key
  // itself.
  if (!path.empty() && path.back() == '\\') path.remove_suffix(1);
  if (path.empty()) return ERROR_SUCCESS;
  std::size_t start = 0;
  while (true) {
    // The last name has no backslash after it, so the npos from find is clamped to the size.
    // Example: "a\b" gives "a", then "b"; "a\\b" holds an empty name and fails.
    const std::size_t end = std::min(path.find('\\', start), path.size());
    const std::string_view name = path.substr(start, end - start);
    if (name.empty() || HasLineBreak(name) || QvWiden(name).size() > kMaxKeyNameLength)
      return ERROR_INVALID_PARAMETER;
    names->emplace_back(name);
    if (end == path.size()) return ERROR_SUCCESS;
    start = end + 1;
  }
}

// The key `open` refers to in `registry`. ERROR_KEY_DELETED when it is gone
// (and from then on). A predefined key missing from the file gives *key null and
// ERROR_SUCCESS: it is there, and empty.
LONG FindOpenKey(const Registry& registry, const OpenKey& open, OpenKey* entry, RegKey** key) {
  *key = nullptr;
  // A handle already seen deleted fails here, even if a key of that name exists again.
  if (open.deleted) return ERROR_KEY_DELETED;
  *key = registry.Find(open.hive, open.path);
  // A missing predefined key counts as present and empty. For any other missing key, the table
  // entry is marked so that later calls through it stop at the check above.
  if (*key != nullptr || open.predefined) return ERROR_SUCCESS;
  if (entry != nullptr) entry->deleted = true;
  return ERROR_KEY_DELETED;
}

// The key of a predefined `open`, created in `registry` if missing.
RegKey* MakePredefined(Registry& registry, const OpenKey& open) {
  // AddSubKey creates each missing name. For HKEY_CLASSES_ROOT that is Software, then Classes,
  // below the machine root.
  RegKey* key = &registry.root(open.hive);
  bool created;
  for (const std::string& name : open.path) key = key->AddSubKey(name, &created);
  return key;
}

// Data given to RegSetValueEx as it is stored: text types become UTF-16LE and
// get the terminating zero(s) they lack.
std::string StoredData(DWORD type, const BYTE* data, DWORD size, bool wide) {
  const char* bytes = reinterpret_cast<const char*>(data);
  // Data of any type other than the three text types is stored byte for byte.
  if (!qvwin32::IsStringType(type)) return std::string(bytes, size);
  std::string utf8;
  if (wide) {
    // W data is read in whole wchar_t units, so a size that is not a multiple of sizeof(wchar_t)
    // loses its last partial unit.
    std::wstring text(size / sizeof(wchar_t), L'\0');
    if (!text.empty()) std::memcpy(text.data(), bytes, text.size() * sizeof(wchar_t));
    utf8 = QvNarrow(text);
  } else {
    utf8.assign(bytes, size);
  }
  std::string stored = qvwin32::Utf16Bytes(utf8);
  // True when the from_end-th UTF-16 unit from the end exists and is zero.
  const auto zero_at = [&](std::size_t from_end) {
    return stored.size() >= 2 * from_end && stored[stored.size() - 2 * from_end] == '\0' &&
           stored[stored.size() - 2 * from_end + 1] == '\0';
  };
  // REG_SZ and REG_EXPAND_SZ get one zero unit unless they already end in one. For REG_MULTI_SZ,
  // an empty list becomes a single zero unit, a list with no zero at the end gets two, and a list
  // ending in exactly one zero gets one more. Example: "a" (61 00) becomes 61 00 00 00 00 00. A
  // lone zero unit stays as it is, as the empty list.
  if (type != REG_MULTI_SZ) {
    if (!zero_at(1)) stored.append(2, '\0');
  } else if (stored.empty()) {
    stored.append(2, '\0');  // the empty list
  } else if (!zero_at(1)) {
    stored.append(4, '\0');
  } else if (stored.size() > 2 && !zero_at(2)) {
    stored.append(2, '\0');
  }
  return stored;
}

// A value's data as RegQueryValueEx returns it: text types as UTF-8 (A) or
// wchar_t (W) text, everything else as stored.
std::string ReturnedData(const RegValue& value, bool wide) {
  if (!qvwin32::IsStringType(value.type)) return value.data;
  // The stored UTF-16 is decoded to UTF-8. The W form widens that again and returns the raw
  // wchar_t bytes, so sizes are in bytes and include whatever zeros the stored data held.
  std::string utf8 = QvFromUtf16(qvwin32::Utf16Units(value.data));
  if (!wide) return utf8;
  const std::wstring text = QvWiden(utf8);
  return std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
}

// Copies `bytes` to data/size as RegQueryValueEx does.
LONG CopyData(const std::string& bytes, LPBYTE data, LPDWORD size) {
  const auto needed = static_cast<DWORD>(bytes.size());
  // Null data is a size query: the size needed is reported and the call succeeds.
  if (data == nullptr) {
    if (size != nullptr) *size = needed;
    return ERROR_SUCCESS;
  }
  // When the buffer is too small, nothing is copied and *size becomes the size needed.
  if (*size < needed) {
    *size = needed;
    return ERROR_MORE_DATA;
  }
  if (needed != 0) std::memcpy(data, bytes.data(), needed);
  *size = needed;
  return ERROR_SUCCESS;
}

// Copies a name to a buffer of *name_size characters. On success *name_size is
// the length without the zero; when it does not fit, ERROR_MORE_DATA and
// *name_size is the size needed, the zero included.
LONG CopyName(const std::string& utf8, char* name, LPDWORD name_size) {
  // Here lengths are in UTF-8 bytes. Example: "ab" with *name_size 2 gives ERROR_MORE_DATA and 3;
  // with 3 it gives "ab" and a zero, and sets 2.
  const std::size_t length = utf8.size();
  if (length + 1 > *name_size) {
    *name_size = static_cast<DWORD>(length + 1);
    return ERROR_MORE_DATA;
  }
  std::memcpy(name, utf8.data(), length);
  name[length] = '\0';
  *name_size = static_cast<DWORD>(length);
  return ERROR_SUCCESS;
}

// The same rule in wchar_t units of the widened name.
LONG CopyName(const std::string& utf8, wchar_t* name, LPDWORD name_size) {
  const std::wstring text = QvWiden(utf8);
  if (text.size() + 1 > *name_size) {
    *name_size = static_cast<DWORD>(text.size() + 1);
    return ERROR_MORE_DATA;
  }
  std::wmemcpy(name, text.data(), text.size());
  name[text.size()] = L'\0';
  *name_size = static_cast<DWORD>(text.size());
  return ERROR_SUCCESS;
}

// RegOpenKeyEx. `sub_key` "" (also for a null argument): a new handle to `key`'s key.
LONG OpenKeyImpl(HKEY key, const std::string& sub_key, REGSAM access, PHKEY result) {
  Call call;
  // The result pointer is checked before anything else and cleared, so it is null on every later
  // failure.
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  State& state = GetState();
  OpenKey base;
  OpenKey* entry;
  std::vector<std::string> names;
  if (const LONG status = Resolve(state, key, &base, &entry)) return status;
  if (const LONG status = SplitPath(sub_key, &names)) return status;
  // The base key must still exist. A predefined base missing from the file has no sub-keys, so any
  // name then gives ERROR_FILE_NOT_FOUND.
  const LONG status = state.store.Read(
      [&](const Registry& registry) {
        RegKey* found;
        if (const LONG status = FindOpenKey(registry, base, entry, &found)) return status;
        for (const std::string& name : names) {
          found = found == nullptr ? nullptr : found->FindSubKey(name);
          if (found == nullptr) return ERROR_FILE_NOT_FOUND;
        }
        return ERROR_SUCCESS;
      },
      &t_error_text);
  if (status != ERROR_SUCCESS) return status;
  // The new handle's path is the base path plus the names. It counts as predefined only when no
  // names were added, as with RegOpenKeyEx(HKEY_CURRENT_USER, "").
  OpenKey opened = base;
  opened.path.insert(opened.path.end(), names.begin(), names.end());
  opened.access = GrantedAccess(access);
  opened.predefined = base.predefined && names.empty();
  *result = AddHandle(state, std::move(opened));
  return ERROR_SUCCESS;
}

// RegCreateKeyEx. `sub_key` must not be null.
LONG CreateKeyImpl(HKEY key, const std::string* sub_key, REGSAM access, PHKEY result,
                   LPDWORD disposition) {
  Call call;
  if (result == nullptr || sub_key == nullptr) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  State& state = GetState();
  OpenKey base;
  OpenKey* entry;
  std::vector<std::string> names;
  if (const LONG status = Resolve(state, key, &base, &entry)) return status;
  if (const LONG status = SplitPath(*sub_key, &names)) return status;

  // An existing key is opened without writing the file.
  bool exists = false;
  // A first pass without the lock: the key exists when every name is found, or when there are no
  // names, which means the base itself, even a predefined key missing from the file.
  LONG status = state.store.Read(
      [&](const Registry& registry) {
        RegKey* found;
        if (const LONG status = FindOpenKey(registry, base, entry, &found)) return status;
        exists = found != nullptr || names.empty();
        for (const std::string& name : names) {
          found = found == nullptr ? nullptr : found->FindSubKey(name);
          exists = found != nullptr;
        }
        return ERROR_SUCCESS;
      },
      &t_error_text);
  if (status != ERROR_SUCCESS) return status;
  bool created_new = false;
  if (!exists) {
    // Creating needs KEY_CREATE_SUB_KEY on the base handle. Predefined handles hold
    // KEY_ALL_ACCESS.
    if (!(base.access & KEY_CREATE_SUB_KEY)) return ERROR_ACCESS_DENIED;
    // The Write looks the key up again in the registry reloaded under the lock, since the file may
    // have changed after the Read. Each AddSubKey overwrites created_new, so it ends telling
    // whether the last name was created, which decides the disposition. If another writer created
    // everything in between, changed stays false and nothing is written.
    status = state.store.Write(
        [&](Registry& registry, bool* changed) {
          RegKey* found;
          if (const LONG status = FindOpenKey(registry, base, entry, &found)) return status;
          if (found == nullptr) {
            // A predefined key missing from the file is created first, so that the names can be
            // added below it.
            found = MakePredefined(registry, base);
            *changed = true;
          }
          for (const std::string& name : names) {
            found = found->AddSubKey(name, &created_new);
            *changed = *changed || created_new;
          }
          return ERROR_SUCCESS;
        },
        &t_error_text);
    if (status != ERROR_SUCCESS) return status;
  }
  OpenKey opened = base;
  opened.path.insert(opened.path.end(), names.begin(), names.end());
  opened.access = GrantedAccess(access);
  opened.predefined = base.predefined && names.empty();
  *result = AddHandle(state, std::move(opened));
  if (disposition != nullptr)
    *disposition = created_new ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  return ERROR_SUCCESS;
}

LONG QueryValueImpl(HKEY key, const std::string& name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                    LPDWORD size, bool wide) {
  Call call;
  // Data without a size pointer, or a non-null reserved pointer, is rejected before the handle is
  // resolved.
  if (reserved != nullptr || (data != nullptr && size == nullptr)) return ERROR_INVALID_PARAMETER;
  State& state = GetState();
  OpenKey open;
  OpenKey* entry;
  if (const LONG status = Resolve(state, key, &open, &entry)) return status;
  if (!(open.access & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
  return state.store.Read(
      [&](const Registry& registry) {
        RegKey* found;
        if (const LONG status = FindOpenKey(registry, open, entry, &found)) return status;
        // A predefined key missing from the file has no values, so any name gives
        // ERROR_FILE_NOT_FOUND.
        const RegValue* value = found == nullptr ? nullptr : found->FindValue(name);
        if (value == nullptr) return ERROR_FILE_NOT_FOUND;
        if (type != nullptr) *type = value->type;
        return CopyData(ReturnedData(*value, wide), data, size);
      },
      &t_error_text);
}

LONG SetValueImpl(HKEY key, const std::string& name, DWORD type, const BYTE* data, DWORD size,
                  bool wide) {
  Call call;
  if ((data == nullptr && size != 0) || HasLineBreak(name)) return ERROR_INVALID_PARAMETER;
  State& state = GetState();
  OpenKey open;
  OpenKey* entry;
  if (const LONG status = Resolve(state, key, &open, &entry)) return status;
  if (!(open.access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
  // The data is converted before the Read, so the comparison below is made in the stored form.
  const std::string stored = StoredData(type, data, size, wide);

  // A value that already holds this is not written again.
  bool same = false;
  // A value that already holds this type and stored data needs neither the write lock nor a write
  // of the file.
  const LONG status = state.store.Read(
      [&](const Registry& registry) {
        RegKey* found;
        if (const LONG status = FindOpenKey(registry, open, entry, &found)) return status;
        const RegValue* value = found == nullptr ? nullptr : found->FindValue(name);
        same = value != nullptr && value->type == type && value->data == stored;
        return ERROR_SUCCESS;
      },
      &t_error_text);
  if (status != ERROR_SUCCESS || same) return status;
  return state.store.Write(
      [&](Registry& registry, bool* changed) {
        RegKey* found;
        if (const LONG status = FindOpenKey(registry, open, entry, &found)) return status;
        // Setting a value under a predefined key missing from the file creates the key's path.
        if (found == nullptr) found = MakePredefined(registry, open);
        *changed = found->SetValue(name, type, stored);
        return ERROR_SUCCESS;
      },
      &t_error_text);
}

LONG DeleteValueImpl(HKEY key, const std::string& name) {
  Call call;
  State& state = GetState();
  OpenKey open;
  OpenKey* entry;
  if (const LONG status = Resolve(state, key, &open, &entry)) return status;
  if (!(open.access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
  // A missing value is reported without taking the write lock.
  const LONG status = state.store.Read(
      [&](const Registry& registry) {
        RegKey* found;
        if (const LONG status = FindOpenKey(registry, open, entry, &found)) return status;
        const bool exists = found != nullptr && found->FindValue(name) != nullptr;
        return exists ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
      },
      &t_error_text);
  if (status != ERROR_SUCCESS) return status;
  // The Write checks again because the value may have been removed after the Read.
  return state.store.Write(
      [&](Registry& registry, bool* changed) {
        RegKey* found;
        if (const LONG status = FindOpenKey(registry, open, entry, &found)) return status;
        if (found == nullptr || !found->DeleteValue(name)) return ERROR_FILE_NOT_FOUND;
        *changed = true;
        return ERROR_SUCCESS;
      },
      &t_error_text);
}

// RegDeleteKey. `sub_key` must not be null; "" deletes the key of `key` itself.
LONG DeleteKeyImpl(HKEY key, const std::string* sub_key) {
  Call call;
  if (sub_key == nullptr) return ERROR_INVALID_PARAMETER;
  State& state = GetState();
  OpenKey open;
  OpenKey* entry;
  std::vector<std::string> names;
  if (const LONG status = Resolve(state, key, &open, &entry)) return status;
  if (const LONG status = SplitPath(*sub_key, &names)) return status;
  // The predefined root itself cannot be deleted, which covers handles opened with no names below
  // a root.
  if (names.empty() && open.predefined) return ERROR_ACCESS_DENIED;  // a root key
  std::vector<std::string> target = open.path;
  target.insert(target.end(), names.begin(), names.end());
  // The parent is the target without its last name: deleting "a\b" under HKEY_CURRENT_USER removes
  // b from HKEY_CURRENT_USER\a.
  const std::vector<std::string> parent_path(target.begin(), target.end() - 1);

  const LONG status = state.store.Write(
      [&](Registry& registry, bool* changed) {
        RegKey* found;
        if (const LONG status = FindOpenKey(registry, open, entry, &found)) return status;
        // A predefined key missing from the file has no sub-keys to delete.
        if (found == nullptr) return ERROR_FILE_NOT_FOUND;  // a predefined key not in the file
        RegKey* parent = registry.Find(open.hive, parent_path);
        RegKey* doomed = parent == nullptr ? nullptr : parent->FindSubKey(target.back());
        if (doomed == nullptr) return ERROR_FILE_NOT_FOUND;
        // Only a key with no sub-keys can be deleted; its values go with it.
        if (!doomed->sub_keys().empty()) return ERROR_ACCESS_DENIED;
        *changed = parent->DeleteSubKey(target.back());
        return ERROR_SUCCESS;
      },
      &t_error_text);
  if (status != ERROR_SUCCESS) return status;

  // Every handle of the deleted key now reports ERROR_KEY_DELETED.
  std::vector<std::string> folded;
  for (const std::string& name : target) folded.push_back(qvwin32::FoldName(name));
  for (auto& [value, handle] : state.handles) {
    if (handle.hive != open.hive || handle.path.size() != folded.size()) continue;
    bool same = true;
    for (std::size_t i = 0; same && i < folded.size(); ++i)
      same = qvwin32::FoldName(handle.path[i]) == folded[i];
    if (same) handle.deleted = true;
  }
  return ERROR_SUCCESS;
}

template <typename Char>
LONG EnumValueImpl(HKEY key, DWORD index, Char* name, LPDWORD name_size, LPDWORD reserved,
                   LPDWORD type, LPBYTE data, LPDWORD size) {
  Call call;
  if (name == nullptr || name_size == nullptr || reserved != nullptr ||
      (data != nullptr && size == nullptr))
    return ERROR_INVALID_PARAMETER;
  State& state = GetState();
  OpenKey open;
  OpenKey* entry;
  if (const LONG status = Resolve(state, key, &open, &entry)) return status;
  if (!(open.access & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
  return state.store.Read(
      [&](const Registry& registry) {
        RegKey* found;
        if (const LONG status = FindOpenKey(registry, open, entry, &found)) return status;
        // The index runs over the values in insertion order, so deleting a value shifts the
        // indexes of those after it.
        if (found == nullptr || index >= found->values().size()) return ERROR_NO_MORE_ITEMS;
        const RegValue& value = found->values()[index];
        // The name and the data are both filled even when one of them does not fit; a name error
        // is reported before a data error. The W form is chosen by the size of Char.
        const LONG name_status = CopyName(value.name, name, name_size);
        if (type != nullptr) *type = value.type;
        const LONG data_status = CopyData(ReturnedData(value, sizeof(Char) != 1), data, size);
        return name_status != ERROR_SUCCESS ? name_status : data_status;
      },
      &t_error_text);
}

template <typename Char>
LONG EnumKeyImpl(HKEY key, DWORD index, Char* name, LPDWORD name_size, LPDWORD reserved,
                 Char* key_class, LPDWORD class_size, void* last_write_time) {
  Call call;
  if (name == nullptr || name_size == nullptr || reserved != nullptr ||
      (key_class != nullptr && class_size == nullptr))
    return ERROR_INVALID_PARAMETER;
  State& state = GetState();
  OpenKey open;
  OpenKey* entry;
  if (const LONG status = Resolve(state, key, &open, &entry)) return status;
  if (!(open.access & KEY_ENUMERATE_SUB_KEYS)) return ERROR_ACCESS_DENIED;
  return state.store.Read(
      [&](const Registry& registry) {
        RegKey* found;
        if (const LONG status = FindOpenKey(registry, open, entry, &found)) return status;
        // The index runs over the sub-keys in folded-name order, and std::next walks that many map
        // entries on each call.
        if (found == nullptr || index >= found->sub_keys().size()) return ERROR_NO_MORE_ITEMS;
        const RegKey& sub_key = *std::next(found->sub_keys().begin(), index)->second;
        // When the name does not fit, the call returns before touching the class or the time.
        if (const LONG status = CopyName(sub_key.name(), name, name_size)) return status;
        if (key_class != nullptr) {  // keys have no class here
          if (*class_size > 0) key_class[0] = 0;
          *class_size = 0;
        }
        if (last_write_time != nullptr) std::memset(last_write_time, 0, kFileTimeSize);
        return ERROR_SUCCESS;
      },
      &t_error_text);
}

// A sub-key argument that may be null, for the functions that reject null.
struct SubKey {
  // Keeps the null case apart from the converted name, because NameA and NameW turn null into ""
  // while CreateKeyImpl and DeleteKeyImpl must refuse null.
  explicit SubKey(LPCSTR text) : null(text == nullptr), name(NameA(text)) {}
  explicit SubKey(LPCWSTR text) : null(text == nullptr), name(NameW(text)) {}
  const std::string* get() const { return null ? nullptr : &name; }
  bool null;
  std::string name;
};

}  // namespace

extern "C" {

// The reserved options argument is ignored. A null sub_key becomes "", which opens a new handle to
// `key`'s own key.
LSTATUS RegOpenKeyExA(HKEY key, LPCSTR sub_key, DWORD, REGSAM access, PHKEY result) {
  return OpenKeyImpl(key, NameA(sub_key), access, result);
}

LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR sub_key, DWORD, REGSAM access, PHKEY result) {
  return OpenKeyImpl(key, NameW(sub_key), access, result);
}

// The class, options and security arguments are ignored.
LSTATUS RegCreateKeyExA(HKEY key, LPCSTR sub_key, DWORD, LPSTR, DWORD, REGSAM access, const void*,
                        PHKEY result, LPDWORD disposition) {
  return CreateKeyImpl(key, SubKey(sub_key).get(), access, result, disposition);
}

LSTATUS RegCreateKeyExW(HKEY key, LPCWSTR sub_key, DWORD, LPWSTR, DWORD, REGSAM access, const void*,
                        PHKEY result, LPDWORD disposition) {
  return CreateKeyImpl(key, SubKey(sub_key).get(), access, result, disposition);
}

LSTATUS RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                         LPDWORD size) {
  return QueryValueImpl(key, NameA(name), reserved, type, data, size, false);
}

LSTATUS RegQueryValueExW(HKEY key, LPCWSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                         LPDWORD size) {
  return QueryValueImpl(key, NameW(name), reserved, type, data, size, true);
}

LSTATUS RegSetValueExA(HKEY key, LPCSTR name, DWORD, DWORD type, const BYTE* data, DWORD size) {
  return SetValueImpl(key, NameA(name), type, data, size, false);
}

LSTATUS RegSetValueExW(HKEY key, LPCWSTR name, DWORD, DWORD type, const BYTE* data, DWORD size) {
  return SetValueImpl(key, NameW(name), type, data, size, true);
}

LSTATUS RegEnumValueA(HKEY key, DWORD index, LPSTR name, LPDWORD name_size, LPDWORD reserved,
                      LPDWORD type, LPBYTE data, LPDWORD size) {
  return EnumValueImpl(key, index, name, name_size, reserved, type, data, size);
}

LSTATUS RegEnumValueW(HKEY key, DWORD index, LPWSTR name, LPDWORD name_size, LPDWORD reserved,
                      LPDWORD type, LPBYTE data, LPDWORD size) {
  return EnumValueImpl(key, index, name, name_size, reserved, type, data, size);
}

LSTATUS RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, LPDWORD name_size, LPDWORD reserved,
                      LPSTR key_class, LPDWORD class_size, void* last_write_time) {
  return EnumKeyImpl(key, index, name, name_size, reserved, key_class, class_size, last_write_time);
}

LSTATUS RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD name_size, LPDWORD reserved,
                      LPWSTR key_class, LPDWORD class_size, void* last_write_time) {
  return EnumKeyImpl(key, index, name, name_size, reserved, key_class, class_size, last_write_time);
}

LSTATUS RegDeleteValueA(HKEY key, LPCSTR name) { return DeleteValueImpl(key, NameA(name)); }

LSTATUS RegDeleteValueW(HKEY key, LPCWSTR name) { return DeleteValueImpl(key, NameW(name)); }

LSTATUS RegDeleteKeyA(HKEY key, LPCSTR sub_key) {
  return DeleteKeyImpl(key, SubKey(sub_key).get());
}

LSTATUS RegDeleteKeyW(HKEY key, LPCWSTR sub_key) {
  return DeleteKeyImpl(key, SubKey(sub_key).get());
}

LSTATUS RegCloseKey(HKEY key) {
  Call call;
  const auto value = reinterpret_cast<std::uintptr_t>(key);
  // Closing a predefined handle succeeds and removes nothing.
  if (value >= kFirstPredefined && value <= kLastPredefined) return ERROR_SUCCESS;
  // An unknown or already closed handle gives ERROR_INVALID_HANDLE.
  return GetState().handles.erase(value) > 0 ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

// Takes no Call and so no lock. The path is kept per thread, so the pointer holds until the same
// thread calls this again.
const char* QvRegistryPath() {
  t_path = qvwin32::RegistryFilePath();
  return t_path.c_str();
}

// The text set by this thread's last registry call, empty when that call set none.
const char* QvRegistryLastErrorText() { return t_error_text.c_str(); }

}  // extern "C"
