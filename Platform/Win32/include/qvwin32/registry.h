// The registry, kept in one text file in the ".reg" format ("Windows Registry
// Editor Version 5.00") that holds every hive.
//
// The file is $QUORVEL_REGISTRY, else $XDG_CONFIG_HOME/quorvel/registry.reg,
// else ~/.config/quorvel/registry.reg. Key names compare without regard to
// case. Each write reads the file under an exclusive lock, applies the change
// and replaces the file atomically, so two processes writing at once lose
// nothing. A malformed file is never written over: every call then fails with
// ERROR_BADDB and QvRegistryLastErrorText() says where the file is broken.
// HKEY_CLASSES_ROOT is HKEY_LOCAL_MACHINE\Software\Classes.
#pragma once

#include "qvwin32/types.h"

struct QvRegKey;
using HKEY = QvRegKey*;
using PHKEY = HKEY*;

#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000000u)))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000002u)))
#define HKEY_USERS (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000003u)))

// Value types.
constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_MULTI_SZ = 7;
constexpr DWORD REG_QWORD = 11;

// Access rights (checked: a key opened without KEY_SET_VALUE cannot be written).
constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_NOTIFY = 0x0010;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

extern "C" {
// Results are Windows error codes: ERROR_SUCCESS, ERROR_FILE_NOT_FOUND (no such
// key or value), ERROR_ACCESS_DENIED (right not granted; deleting a key that
// has sub-keys), ERROR_INVALID_HANDLE, ERROR_INVALID_PARAMETER, ERROR_MORE_DATA
// (buffer too small; the needed size is stored), ERROR_NO_MORE_ITEMS (end of an
// enumeration), ERROR_KEY_DELETED (the opened key was deleted meanwhile),
// ERROR_BADDB (malformed file), ERROR_CANTREAD / ERROR_CANTWRITE (the file
// cannot be read or written; nothing was changed).
//
// Sizes of string data are in bytes and include the terminating zero; the W
// forms take and return wchar_t text.
QV_EXPORT LSTATUS RegOpenKeyExA(HKEY key, LPCSTR sub_key, DWORD options, REGSAM access,
                                PHKEY result);
QV_EXPORT LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR sub_key, DWORD options, REGSAM access,
                                PHKEY result);
// Creates the key and every missing key above it. `disposition` (may be null)
// receives REG_CREATED_NEW_KEY or REG_OPENED_EXISTING_KEY.
QV_EXPORT LSTATUS RegCreateKeyExA(HKEY key, LPCSTR sub_key, DWORD reserved, LPSTR key_class,
                                  DWORD options, REGSAM access, const void* security,
                                  PHKEY result, LPDWORD disposition);
QV_EXPORT LSTATUS RegCreateKeyExW(HKEY key, LPCWSTR sub_key, DWORD reserved, LPWSTR key_class,
                                  DWORD options, REGSAM access, const void* security,
                                  PHKEY result, LPDWORD disposition);
// `name` null or "" is the key's default value. `type`, `data` and `size` may be
// null; with `data` null the needed size is stored in *size.
QV_EXPORT LSTATUS RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type,
                                   LPBYTE data, LPDWORD size);
QV_EXPORT LSTATUS RegQueryValueExW(HKEY key, LPCWSTR name, LPDWORD reserved, LPDWORD type,
                                   LPBYTE data, LPDWORD size);
QV_EXPORT LSTATUS RegSetValueExA(HKEY key, LPCSTR name, DWORD reserved, DWORD type,
                                 const BYTE* data, DWORD size);
QV_EXPORT LSTATUS RegSetValueExW(HKEY key, LPCWSTR name, DWORD reserved, DWORD type,
                                 const BYTE* data, DWORD size);
// Values in the order they were first written. `name_size` is in characters,
// in: the buffer, out: the name's length without the zero.
QV_EXPORT LSTATUS RegEnumValueA(HKEY key, DWORD index, LPSTR name, LPDWORD name_size,
                                LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size);
QV_EXPORT LSTATUS RegEnumValueW(HKEY key, DWORD index, LPWSTR name, LPDWORD name_size,
                                LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size);
// Sub-keys in name order.
QV_EXPORT LSTATUS RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, LPDWORD name_size,
                                LPDWORD reserved, LPSTR key_class, LPDWORD class_size,
                                void* last_write_time);
QV_EXPORT LSTATUS RegDeleteValueA(HKEY key, LPCSTR name);
QV_EXPORT LSTATUS RegDeleteValueW(HKEY key, LPCWSTR name);
// Deletes a key without sub-keys (ERROR_ACCESS_DENIED when it has some).
QV_EXPORT LSTATUS RegDeleteKeyA(HKEY key, LPCSTR sub_key);
QV_EXPORT LSTATUS RegDeleteKeyW(HKEY key, LPCWSTR sub_key);
// Closing a predefined root key is a no-op that succeeds.
QV_EXPORT LSTATUS RegCloseKey(HKEY key);

// The path of the registry file in use.
QV_EXPORT const char* QvRegistryPath();
// What went wrong with the registry file in the last call of this thread that
// failed with ERROR_BADDB, ERROR_CANTREAD or ERROR_CANTWRITE ("registry.reg:12:
// expected '=' after the value name"); "" otherwise.
QV_EXPORT const char* QvRegistryLastErrorText();
}
