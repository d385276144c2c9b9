/*
 * Keeps the registry in memory: case-insensitive name folding, hive names, UTF-16LE conversion of
 * value data, and each key's values and sub-keys. Every lookup and insertion folds the name with
 * FoldName first, so the tables are keyed by the folded name while RegKey and RegValue keep the
 * name as it was first given. Values live in a vector in insertion order, and value_index_ maps
 * each folded name to its position, which DeleteValue keeps in step. Sub-keys are owned by an
 * ordered map. Registry creates one empty root key per hive, and Find walks names down from a
 * root.
 */
#include "reg_tree.h"

#include "qvwin32/registry.h"
#include "qvwin32/text.h"

namespace qvwin32 {
namespace {

// Maps one code point to its upper-case partner in the letter blocks FoldName covers and leaves
// anything else unchanged. In the Latin Extended-A ranges the pairs alternate, so either the low
// bit is cleared (0x101 gives 0x100) or an even lower-case letter steps down by one (0x13A gives
// 0x139).
char32_t FoldChar(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 0x20;
  if (c < 0xE0) return c;
  if (c <= 0xFE) return c == 0xF7 ? c : c - 0x20;  // Latin-1, except the division sign
  // The partner of 0xFF lies outside Latin-1, at 0x178.
  if (c == 0xFF) return 0x178;
  if (c == 0x130 || c == 0x131) return c;                 // dotted and dotless I have no pair here
  if (c >= 0x100 && c <= 0x137) return c & ~char32_t{1};  // pairs: upper even, lower odd
  if (c >= 0x139 && c <= 0x148) return (c & 1) ? c : c - 1;
  if (c >= 0x14A && c <= 0x177) return c & ~char32_t{1};
  if (c >= 0x179 && c <= 0x17E) return (c & 1) ? c : c - 1;
  // Final sigma folds to the same capital as ordinary sigma, which reaches 0x3A3 through the next
  // line (0x3C3 - 0x20).
  if (c == 0x3C2) return 0x3A3;  // final sigma
  if (c >= 0x3B1 && c <= 0x3C9) return c - 0x20;
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;
  // These Cyrillic letters have their capitals 0x50 lower, at 0x400..0x40F.
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;
  return c;
}

}  // namespace

const char* HiveName(Hive hive) {
  switch (hive) {
    case Hive::kLocalMachine:
      return "HKEY_LOCAL_MACHINE";
    case Hive::kCurrentUser:
      return "HKEY_CURRENT_USER";
    case Hive::kUsers:
      return "HKEY_USERS";
  }
  // Reached only for a value outside the three enumerators.
  return "";
}

bool HiveFromName(std::string_view name, Hive* hive, bool* classes_root) {
  // The name is folded first, so "hkey_current_user" matches. HKEY_CLASSES_ROOT gives the machine
  // hive with classes_root set, and the caller adds the Software\Classes part of the path.
  const std::string folded = FoldName(name);
  *classes_root = false;
  if (folded == "HKEY_LOCAL_MACHINE") {
    *hive = Hive::kLocalMachine;
  } else if (folded == "HKEY_CURRENT_USER") {
    *hive = Hive::kCurrentUser;
  } else if (folded == "HKEY_USERS") {
    *hive = Hive::kUsers;
  } else if (folded == "HKEY_CLASSES_ROOT") {
    *hive = Hive::kLocalMachine;
    *classes_root = true;
  } else {
    return false;
  }
  return true;
}

std::string FoldName(std::string_view name) {
  // An all-ASCII name is upper-cased byte by byte. Any other name is widened, folded one wchar_t
  // at a time with FoldChar, and narrowed back.
  bool ascii = true;
  for (char c : name) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) {
    std::string out(name);
    for (char& c : out)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
    return out;
  }
  std::wstring wide = QvWiden(name);
  for (wchar_t& c : wide) c = static_cast<wchar_t>(FoldChar(static_cast<char32_t>(c)));
  return QvNarrow(wide);
}

bool IsStringType(DWORD type) {
  return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

std::string Utf16Bytes(std::string_view utf8) {
  const std::u16string units = QvToUtf16(utf8);
  std::string bytes;
  bytes.reserve(units.size() * 2);
  for (char16_t unit : units) {
    // Low byte first: U+00E9 becomes the bytes E9 00.
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

std::u16string Utf16Units(std::string_view bytes) {
  // Integer division drops an odd last byte: 5 bytes give 2 units.
  std::u16string units(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < units.size(); ++i)
    units[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                     (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  return units;
}

const RegValue* RegKey::FindValue(std::string_view name) const {
  const auto it = value_index_.find(FoldName(name));
  return it == value_index_.end() ? nullptr : &values_[it->second];
}

bool RegKey::SetValue(std::string_view name, DWORD type, std::string data) {
  // emplace stores the next position only for a new folded name. For an existing name the stored
  // spelling stays as it was and only the type and data change.
  const auto [it, added] = value_index_.emplace(FoldName(name), values_.size());
  if (added) {
    values_.push_back(RegValue{std::string(name), type, std::move(data)});
    return true;
  }
  RegValue& value = values_[it->second];
  // The false result lets callers leave the file unwritten when nothing would change.
  if (value.type == type && value.data == data) return false;
  value.type = type;
  value.data = std::move(data);
  return true;
}

bool RegKey::DeleteValue(std::string_view name) {
  const auto it = value_index_.find(FoldName(name));
  if (it == value_index_.end()) return false;
  const std::size_t position = it->second;
  value_index_.erase(it);
  // Erasing from the vector shifts the later values down one place, so every index above
  // `position` is decremented. Example: removing position 1 from [A, B, C] turns C's index 2 into
  // 1.
  values_.erase(values_.begin() + static_cast<std::ptrdiff_t>(position));
  for (auto& entry : value_index_)
    if (entry.second > position) --entry.second;
  return true;
}

RegKey* RegKey::FindSubKey(std::string_view name) const {
  const auto it = sub_keys_.find(FoldName(name));
  return it == sub_keys_.end() ? nullptr : it->second.get();
}

RegKey* RegKey::AddSubKey(std::string_view name, bool* created) {
  // operator[] inserts an empty slot for a new folded name, which is filled next. An existing key
  // keeps the spelling it was created with.
  auto& slot = sub_keys_[FoldName(name)];
  *created = slot == nullptr;
  if (!slot) slot = std::make_unique<RegKey>(std::string(name));
  return slot.get();
}

// Erasing the map entry destroys the sub-key's unique_ptr and with it the whole subtree.
bool RegKey::DeleteSubKey(std::string_view name) { return sub_keys_.erase(FoldName(name)) > 0; }

Registry::Registry() {
  // The hive enumerators run from 0 to kHiveCount - 1, so roots[i] is the root of Hive(i), named
  // by HiveName.
  for (int i = 0; i < kHiveCount; ++i)
    roots[i] = std::make_unique<RegKey>(HiveName(static_cast<Hive>(i)));
}

// Each name is matched case-insensitively through FindSubKey. An empty path gives the hive's root
// itself.
RegKey* Registry::Find(Hive hive, const std::vector<std::string>& path) const {
  RegKey* key = roots[static_cast<int>(hive)].get();
  for (const std::string& name : path) {
    key = key->FindSubKey(name);
    if (key == nullptr) return nullptr;
  }
  return key;
}

}  // namespace qvwin32
