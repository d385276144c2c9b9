// Names and meanings of Windows result codes.
#include "win32_errors.h"

#include <cstdio>

#include "qvwin32/com.h"

namespace qvdd_cli {

namespace {

// One entry of a lookup table: the numeric code, its symbolic name and a short meaning. Both texts
// are string literals, so a pointer to an entry stays valid for the whole run.
struct CodeText {
  std::uint32_t code;
  const char* name;
  const char* meaning;
};

// System error codes as GetLastError and the registry functions return them. Win32ErrorText
// searches this table directly, and HResultText reaches it through the low 16 bits of a wrapped
// HRESULT.
constexpr CodeText kSystemErrors[] = {
    {0, "ERROR_SUCCESS", "success"},
    {2, "ERROR_FILE_NOT_FOUND", "not found"},
    {3, "ERROR_PATH_NOT_FOUND", "path not found"},
    {5, "ERROR_ACCESS_DENIED", "access denied"},
    {6, "ERROR_INVALID_HANDLE", "invalid handle"},
    {8, "ERROR_NOT_ENOUGH_MEMORY", "out of memory"},
    {11, "ERROR_BAD_FORMAT", "not a loadable library"},
    {14, "ERROR_OUTOFMEMORY", "out of memory"},
    {87, "ERROR_INVALID_PARAMETER", "invalid parameter"},
    {122, "ERROR_INSUFFICIENT_BUFFER", "buffer too small"},
    {126, "ERROR_MOD_NOT_FOUND", "the library or one it needs was not found"},
    {127, "ERROR_PROC_NOT_FOUND", "a function the library needs is missing"},
    {234, "ERROR_MORE_DATA", "more data is available"},
    {259, "ERROR_NO_MORE_ITEMS", "no more items"},
    {1009, "ERROR_BADDB", "the registry file is malformed"},
    {1012, "ERROR_CANTREAD", "the registry file cannot be read"},
    {1013, "ERROR_CANTWRITE", "the registry file cannot be written"},
    {1018, "ERROR_KEY_DELETED", "the key was deleted"},
};

// HResultText searches this table before it checks for the wrapped system error form, so
// E_ACCESSDENIED (0x80070005) prints under its own name rather than as
// HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED: ...).
constexpr CodeText kHResults[] = {
    {0x00000000u, "S_OK", "success"},
    {0x00000001u, "S_FALSE", "success (nothing to do)"},
    {0x80004001u, "E_NOTIMPL", "not implemented"},
    {0x80004002u, "E_NOINTERFACE", "interface not supported"},
    {0x80004003u, "E_POINTER", "null pointer"},
    {0x80004005u, "E_FAIL", "unspecified failure"},
    {0x8000FFFFu, "E_UNEXPECTED", "unexpected failure"},
    {0x80070005u, "E_ACCESSDENIED", "access denied"},
    {0x8007000Eu, "E_OUTOFMEMORY", "out of memory"},
    {0x80070057u, "E_INVALIDARG", "invalid argument"},
    {0x80040110u, "CLASS_E_NOAGGREGATION", "class cannot be aggregated"},
    {0x80040111u, "CLASS_E_CLASSNOTAVAILABLE", "class not available"},
    {0x80040150u, "REGDB_E_READREGDB", "the registry cannot be read"},
    {0x80040151u, "REGDB_E_WRITEREGDB", "the registry cannot be written"},
    {0x80040154u, "REGDB_E_CLASSNOTREG", "class not registered"},
    {0x80040200u, "SELFREG_E_TYPELIB", "the type library cannot be registered"},
    {0x80040201u, "SELFREG_E_CLASS", "the class cannot be registered"},
    {0x800401F3u, "CO_E_CLASSSTRING", "invalid class text"},
    {0x8002801Cu, "TYPE_E_REGISTRYACCESS", "the registry cannot be accessed"},
    {0x8002801Du, "TYPE_E_LIBNOTREGISTERED", "type library not registered"},
    {0x8002802Bu, "TYPE_E_ELEMENTNOTFOUND", "element not found"},
    {0x80029C4Au, "TYPE_E_CANTLOADLIBRARY", "the type library cannot be loaded"},
};

// Linear search where the first match wins, giving nullptr when the code is absent. Taking the
// array by reference lets N come from the table's own size.
template <std::size_t N>
const CodeText* Find(const CodeText (&table)[N], std::uint32_t code) {
  for (const CodeText& entry : table)
    if (entry.code == code) return &entry;
  return nullptr;
}

}  // namespace

// An unknown code prints its decimal value, so 9999 gives "error 9999".
std::string Win32ErrorText(DWORD code) {
  if (const CodeText* t = Find(kSystemErrors, code))
    return std::string(t->name) + ": " + t->meaning;
  return "error " + std::to_string(code);
}

std::string HResultText(HRESULT result) {
  const auto code = static_cast<std::uint32_t>(result);
  // Holds "0x", eight hex digits and the terminator, which is 11 bytes. The cast above keeps a
  // negative HRESULT from printing with a sign.
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%08X", code);
  if (const CodeText* t = Find(kHResults, code))
    return std::string(hex) + " " + t->name + ": " + t->meaning;
  // For example, 0x80070002 is not in kHResults and its high half is 0x8007, so the low half 2
  // goes to Win32ErrorText and the result is "0x80070002 HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND:
  // not found)".
  if ((code & 0xFFFF0000u) == 0x80070000u)
    return std::string(hex) + " HRESULT_FROM_WIN32(" + Win32ErrorText(code & 0xFFFFu) + ")";
  // Any other code, such as 0x80001234, is told apart only by SUCCEEDED, which tests the sign bit:
  // a set bit means failure.
  return std::string(hex) + (SUCCEEDED(result) ? " (a success code)" : " (a failure code)");
}

}  // namespace qvdd_cli
