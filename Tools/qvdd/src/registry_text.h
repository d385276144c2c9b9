// The registry store in the text form of a .reg file, for `qvdd reg`.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "qvwin32/registry.h"

namespace qvdd_cli {

// A root key name ("HKEY_LOCAL_MACHINE" or "HKLM", without regard to case;
// also HKEY_CURRENT_USER/HKCU, HKEY_USERS/HKU, HKEY_CLASSES_ROOT/HKCR).
struct RegistryRoot {
  HKEY key = nullptr;
  std::string name;  // the long name
};

// Splits "HKLM\Software\Quorvel" into its root and the key below it ("" for
// the root itself). False when the root is not known.
bool ParseRegistryKey(const std::string& text, RegistryRoot* root, std::string* sub_key);

// A quoted .reg text: '"' and '\' escaped.
std::string RegQuoted(const std::string& text);

// The data part of a value line ("\"text\"", "dword:0000000a",
// "hex(2):25,00,...") for a value as the A forms return it: string types
// are UTF-8 with their terminating zero(s), other types as stored.
std::string RegValueData(DWORD type, const std::vector<std::uint8_t>& data);

// Hex data (`data` from RegValueData) wrapped as regedit wraps it: after the
// comma that brings a line to 76 characters or more, "\" ends the line and
// the next one starts with two spaces. `column` is the length of the line
// before the data ("name="). Other data is returned as it is.
std::string RegWrappedData(std::size_t column, const std::string& data);

// The key and everything below it, as .reg text: "[path]" lines followed
// by the key's values, sub-keys depth first in name order (a hive's root gets
// its line only when it holds values). Returns a Windows
// error code (ERROR_SUCCESS, ERROR_FILE_NOT_FOUND for a missing key, ...).
LONG RegistryKeyText(const RegistryRoot& root, const std::string& sub_key, std::string* out);

}  // namespace qvdd_cli
