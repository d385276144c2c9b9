// Reading the registry store into .reg text.
#include "registry_text.h"

#include <strings.h>

#include <cstdio>

#include "qvwin32/text.h"

namespace qvdd_cli {

namespace {

struct RootName {
  const char* long_name;
  const char* short_name;
  HKEY key;
};

const RootName kRoots[] = {
    {"HKEY_LOCAL_MACHINE", "HKLM", HKEY_LOCAL_MACHINE},
    {"HKEY_CURRENT_USER", "HKCU", HKEY_CURRENT_USER},
    {"HKEY_USERS", "HKU", HKEY_USERS},
    {"HKEY_CLASSES_ROOT", "HKCR", HKEY_CLASSES_ROOT},
};

// Hex data goes on on the next line once a line has this many characters.
constexpr std::size_t kHexLineBreak = 76;

// Longest key and value names (characters, with the zero).
constexpr DWORD kNameCapacity = 16384;

// Gives two lowercase hex digits per byte, joined by commas with no trailing comma. For example,
// {0x01, 0xab} gives "01,ab", and no bytes give "". `hex` holds ",ab" plus its zero.
std::string HexData(const std::vector<std::uint8_t>& bytes) {
  std::string out;
  char hex[4];
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    std::snprintf(hex, sizeof hex, "%s%02x", i ? "," : "", bytes[i]);
    out += hex;
  }
  return out;
}

// UTF-8 text (up to its first zero for REG_SZ, all of it for the others)
// as the UTF-16LE bytes Windows keeps.
std::vector<std::uint8_t> Utf16Bytes(const std::vector<std::uint8_t>& utf8) {
  // Each UTF-16 unit is split low byte first (little-endian), so 'A' gives 41,00.
  const std::u16string wide =
      QvToUtf16(std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()));
  std::vector<std::uint8_t> bytes;
  for (char16_t c : wide) {
    bytes.push_back(static_cast<std::uint8_t>(c & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  return bytes;
}

LONG ValueLines(HKEY key, std::string* out) {
  // Both buffers are allocated once and reused for every value; `data` only ever grows.
  std::vector<char> name(kNameCapacity);
  std::vector<std::uint8_t> data(256);
  for (DWORD index = 0;; ++index) {
    // The sizes are reset on each pass because RegEnumValueA overwrites them with the lengths it
    // found.
    DWORD name_size = kNameCapacity, type = 0, size = static_cast<DWORD>(data.size());
    LONG rc =
        RegEnumValueA(key, index, name.data(), &name_size, nullptr, &type, data.data(), &size);
    // ERROR_MORE_DATA leaves the needed size in `size`. The buffer is grown and the same index is
    // read again, and `name_size` is reset because the call writes it too.
    if (rc == ERROR_MORE_DATA) {
      data.resize(size);
      name_size = kNameCapacity;
      rc = RegEnumValueA(key, index, name.data(), &name_size, nullptr, &type, data.data(), &size);
    }
    // ERROR_NO_MORE_ITEMS is the normal end of the enumeration. Any other error stops the walk and
    // is returned.
    if (rc == ERROR_NO_MORE_ITEMS) return ERROR_SUCCESS;
    if (rc != ERROR_SUCCESS) return rc;
    const std::string value_name(name.data(), name_size);
    // The unnamed default value is written as @=..., and every other value as "name"=....
    const std::string head = (value_name.empty() ? std::string("@") : RegQuoted(value_name)) + "=";
    *out += head +
            RegWrappedData(
                head.size(),
                RegValueData(type, std::vector<std::uint8_t>(data.begin(), data.begin() + size))) +
            "\n";
  }
}

// The key's line and values, then its sub-keys. A hive's root gets its line
// only when it holds values, as regedit exports it.
LONG KeyText(HKEY key, const std::string& path, bool hive_root, std::string* out) {
  // Values are gathered first so that a hive root without values can skip its key line.
  std::string values;
  if (LONG rc = ValueLines(key, &values)) return rc;
  // Each key block begins with a blank line, which separates blocks in .reg text.
  if (!hive_root || !values.empty()) *out += "\n[" + path + "]\n" + values;
  std::vector<char> name(kNameCapacity);
  for (DWORD index = 0;; ++index) {
    DWORD name_size = kNameCapacity;
    LONG rc =
        RegEnumKeyExA(key, index, name.data(), &name_size, nullptr, nullptr, nullptr, nullptr);
    if (rc == ERROR_NO_MORE_ITEMS) return ERROR_SUCCESS;
    if (rc != ERROR_SUCCESS) return rc;
    const std::string child_name(name.data(), name_size);
    HKEY child = nullptr;
    // A child that cannot be opened, for example because access is denied, ends the whole walk
    // with that code.
    if ((rc = RegOpenKeyExA(key, child_name.c_str(), 0, KEY_READ, &child)) != ERROR_SUCCESS)
      return rc;
    // Recursing here prints each child's whole subtree before the next sibling. The child is
    // closed before `rc` is checked, so it is closed on failure as well.
    rc = KeyText(child, path + "\\" + child_name, false, out);
    (void)RegCloseKey(child);
    if (rc != ERROR_SUCCESS) return rc;
  }
}

}  // namespace

bool ParseRegistryKey(const std::string& text, RegistryRoot* root, std::string* sub_key) {
  // With no backslash, slash is npos and substr takes the whole text as the root.
  const std::size_t slash = text.find('\\');
  const std::string root_text = text.substr(0, slash);
  for (const RootName& r : kRoots) {
    if (strcasecmp(root_text.c_str(), r.long_name) == 0 ||
        strcasecmp(root_text.c_str(), r.short_name) == 0) {
      *root = {r.key, r.long_name};
      *sub_key = slash == std::string::npos ? std::string() : text.substr(slash + 1);
      while (!sub_key->empty() && sub_key->back() == '\\') sub_key->pop_back();
      return true;
    }
  }
  return false;
}

// For example, the text C:\"x" becomes "C:\\\"x\"" including the outer quotes.
std::string RegQuoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string RegValueData(DWORD type, const std::vector<std::uint8_t>& data) {
  switch (type) {
    case REG_SZ: {
      std::string text(data.begin(), data.end());
      const std::size_t zero = text.find('\0');
      // The quoted form is used only when the data's first zero is its last byte and there is no
      // CR or LF. For example, "ab\0" gives "\"ab\"". Empty data, data without a closing zero, or
      // data with an inner zero fall back to hex(1) UTF-16 bytes.
      const bool plain = !text.empty() && zero == text.size() - 1 &&
                         text.find_first_of("\r\n") == std::string::npos;
      if (plain) return RegQuoted(text.substr(0, zero));
      return "hex(1):" + HexData(Utf16Bytes(data));
    }
    case REG_DWORD:
      if (data.size() == 4) {
        char text[20];
        std::snprintf(text, sizeof text, "dword:%08x",
                      data[0] | data[1] << 8 | data[2] << 16 | unsigned(data[3]) << 24);
        return text;
      }
      return "hex(4):" + HexData(data);
    case REG_BINARY:
      return "hex:" + HexData(data);
    case REG_EXPAND_SZ:
    case REG_MULTI_SZ: {
      char prefix[16];
      // The type number is written in hex: REG_EXPAND_SZ gives "hex(2):" and REG_MULTI_SZ gives
      // "hex(7):". All bytes, zeros included, are converted to UTF-16.
      std::snprintf(prefix, sizeof prefix, "hex(%x):", static_cast<unsigned>(type));
      return prefix + HexData(Utf16Bytes(data));
    }
    default: {
      char prefix[16];
      std::snprintf(prefix, sizeof prefix, "hex(%x):", static_cast<unsigned>(type));
      // Other types keep their stored bytes, so REG_QWORD gives "hex(b):" followed by its 8 bytes.
      return prefix + HexData(data);
    }
  }
}

std::string RegWrappedData(std::size_t column, const std::string& data) {
  // Quoted strings and dword data do not start with "hex" and are returned unchanged.
  if (data.rfind("hex", 0) != 0) return data;
  std::string out;
  for (char c : data) {
    out += c;
    ++column;
    // Breaks come only after a comma, so a byte's two digits are never split. For example, with
    // the head "\"name\"=" (7 characters), "hex:" reaches column 11 and each byte adds 3. The
    // first break falls after 22 bytes, at column 77. Each later line starts at column 2 and holds
    // 25 bytes.
    if (c == ',' && column >= kHexLineBreak) {
      out += "\\\n  ";
      column = 2;
    }
  }
  return out;
}

LONG RegistryKeyText(const RegistryRoot& root, const std::string& sub_key, std::string* out) {
  HKEY key = nullptr;
  // Opening with an empty sub_key opens the hive itself. A missing key returns
  // ERROR_FILE_NOT_FOUND here, which RunRegCommand reports on its own.
  LONG rc = RegOpenKeyExA(root.key, sub_key.c_str(), 0, KEY_READ, &key);
  if (rc != ERROR_SUCCESS) return rc;
  // The path always uses the long root name, even when "HKLM" was given. An empty sub_key marks
  // the hive root for KeyText.
  rc = KeyText(key, sub_key.empty() ? root.name : root.name + "\\" + sub_key, sub_key.empty(), out);
  (void)RegCloseKey(key);
  return rc;
}

}  // namespace qvdd_cli
