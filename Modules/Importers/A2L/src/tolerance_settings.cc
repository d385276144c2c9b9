/*
 * Reads the ToleranceLevel registry key and hands three kinds of setting to the parser library: a
 * special-syntax bit mask, extra identifier characters, and the IF_DATA types to make blobs for.
 * ApplyToleranceSettings opens the key once and calls the three Apply functions in that order,
 * then closes the key. Each function reports its outcome on the stack as a detail message. A
 * missing entry point only skips the library call; the "applied" message is still reported.
 */
#include "src/tolerance_settings.h"

#include <cstring>
#include <string>

#include "qvwin32/registry.h"

using qvddapi::DDMsgDetail;
using qvddapi::QVCDDMsgStack;

namespace {

enum : std::uint16_t {
  kKeyNotOpened = 8570,
  kSyntaxApplied = 8572,
  kSyntaxOff = 8573,
  kSyntaxUnreadable = 8574,
  kCharactersApplied = 8575,
  kCharactersOff = 8576,
  kCharactersUnreadable = 8577,
  kCharactersEmpty = 8578,
  kIfDataApplied = 8579,
  kIfDataOff = 8580,
  kIfDataUnreadable = 8581,
};

// Limits of the reported lists and read buffers; the value-name buffer gets one more byte for the
// terminator.
constexpr std::size_t kBitNamesLength = 255;
constexpr std::size_t kCharactersSize = 512;
constexpr std::size_t kValueNameLength = 255;
constexpr std::size_t kIfDataListLength = 1023;
constexpr char kIfDataPrefix[] = "IF_DATA ";

// Bits of "AllowSpecialSyntax" in the order their names are listed.
struct SyntaxBit {
  DWORD bit;
  const char* name;
};
// This order, not bit order, sets the order of names in message 8572; for example, bits 0x05 give
// "NoCaseSensitivityInIfData, SpecialFormatSyntax".
constexpr SyntaxBit kSyntaxBits[] = {
    {0x04, "NoCaseSensitivityInIfData"}, {0x10, "SymbolAsString"},
    {0x01, "SpecialFormatSyntax"},       {0x08, "KeywordsAsSymbol"},
    {0x02, "IdentsStartWithDigit"},      {0x20, "DifferentBlockBrackets"},
    {0x40, "SpecialProjectNoSyntax"},    {0x80, "ReservedWithSignedDatatype"},
};

// Appends `item` to the ", "-separated `list`, which never exceeds `limit`
// characters (the rest is cut).
void AppendToList(std::string* list, const char* item, std::size_t limit) {
  // The limit counts bytes, so an item or a separator may be cut part way.
  if (!list->empty()) list->append(", ");
  list->append(item);
  if (list->size() > limit) list->resize(limit);
}

// A REG_DWORD value; false for any other type or a failed read.
bool ReadDword(HKEY key, const char* name, DWORD* value) {
  DWORD type = 0;
  // Returns false for any type other than REG_DWORD or any size other than 4 bytes.
  DWORD size = sizeof *value;
  return RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size) ==
             ERROR_SUCCESS &&
         type == REG_DWORD && size == sizeof *value;
}

// A zero-terminated REG_SZ or REG_EXPAND_SZ value of at most `size` bytes.
bool ReadString(HKEY key, const char* name, char* text, DWORD size) {
  DWORD type = 0;
  // The buffer size goes in and the stored length comes back out. The value must be non-empty, fit
  // the buffer and end in a terminator; otherwise the read fails.
  DWORD length = size;
  if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &length) !=
      ERROR_SUCCESS)
    return false;
  if (type != REG_SZ && type != REG_EXPAND_SZ) return false;
  return length > 0 && length <= size && text[length - 1] == '\0';
}

void ApplySpecialSyntax(HKEY key, const A2LParserLibrary& library, QVCDDMsgStack& stack) {
  DWORD bits = 0;
  // An absent value is reported as unreadable, the same as one of the wrong type.
  if (!ReadDword(key, "AllowSpecialSyntax", &bits)) {
    stack.Append(DDMsgDetail, kSyntaxUnreadable);
    return;
  }
  if (bits == 0) {
    stack.Append(DDMsgDetail, kSyntaxOff);
    return;
  }
  // The mask is passed on whole, including bits not in kSyntaxBits; only known bits are named in
  // the message.
  if (library.allow_special_syntax != nullptr) library.allow_special_syntax(bits);
  std::string names;
  for (const SyntaxBit& entry : kSyntaxBits)
    if (bits & entry.bit) AppendToList(&names, entry.name, kBitNamesLength);
  stack.Append(DDMsgDetail, kSyntaxApplied, names.c_str());
}

void ApplySpecialCharacters(HKEY key, const A2LParserLibrary& library, QVCDDMsgStack& stack) {
  DWORD allow = 0;
  if (!ReadDword(key, "AllowSpecialCharacters", &allow)) {
    stack.Append(DDMsgDetail, kCharactersUnreadable);
    return;
  }
  if (allow == 0) {
    stack.Append(DDMsgDetail, kCharactersOff);
    return;
  }
  char characters[kCharactersSize] = {};
  // The character list is read only when AllowSpecialCharacters is nonzero.
  if (!ReadString(key, "SpecialCharacters", characters, sizeof characters)) {
    stack.Append(DDMsgDetail, kCharactersUnreadable);
    return;
  }
  // A value that holds only the terminator is reported as empty and is not passed to the parser.
  if (characters[0] == '\0') {
    stack.Append(DDMsgDetail, kCharactersEmpty);
    return;
  }
  if (library.allow_special_chars_in_idents != nullptr)
    library.allow_special_chars_in_idents(characters);
  stack.Append(DDMsgDetail, kCharactersApplied, characters);
}

// Hands every value named "IF_DATA <type>" to the parser. A value name too
// long for the buffer is skipped, and the enumeration goes on.
void ApplySelectiveIfData(HKEY key, const A2LParserLibrary& library, QVCDDMsgStack& stack) {
  DWORD allow = 0;
  if (!ReadDword(key, "AllowSelectiveIFDATA", &allow)) {
    stack.Append(DDMsgDetail, kIfDataUnreadable);
    return;
  }
  if (allow == 0) {
    stack.Append(DDMsgDetail, kIfDataOff);
    return;
  }
  // sizeof counts the terminator, so this is 8, the length of "IF_DATA ".
  const std::size_t prefix_length = sizeof kIfDataPrefix - 1;
  std::string names;
  bool any = false;
  for (DWORD index = 0;; ++index) {
    char name[kValueNameLength + 1];
    // Reset on every pass, because RegEnumValueA overwrites name_size with the length it read.
    DWORD name_size = sizeof name;
    const LSTATUS status =
        RegEnumValueA(key, index, name, &name_size, nullptr, nullptr, nullptr, nullptr);
    // A name longer than 255 characters is skipped and the index still advances. Any other
    // failure, including the end of the values, stops the loop.
    if (status == ERROR_MORE_DATA) continue;
    if (status != ERROR_SUCCESS) break;
    // The match is case-sensitive and includes the space; "IF_DATA XCP" gives the type "XCP", and
    // "IF_DATA " gives an empty type.
    if (std::strncmp(name, kIfDataPrefix, prefix_length) != 0) continue;
    const char* type_name = name + prefix_length;
    if (library.create_blob_for_if_data != nullptr) library.create_blob_for_if_data(type_name);
    AppendToList(&names, type_name, kIfDataListLength);
    any = true;
  }
  // When the setting is on but no value matches, nothing is reported.
  if (any) stack.Append(DDMsgDetail, kIfDataApplied, names.c_str());
}

}  // namespace

void ApplyToleranceSettings(const A2LParserLibrary& library, QVCDDMsgStack& stack) {
  HKEY key = nullptr;
  // If the key cannot be opened, 8570 is reported and none of the three settings is applied.
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kToleranceKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
    stack.Append(DDMsgDetail, kKeyNotOpened);
    return;
  }
  ApplySpecialSyntax(key, library, stack);
  ApplySpecialCharacters(key, library, stack);
  ApplySelectiveIfData(key, library, stack);
  (void)RegCloseKey(key);
}
