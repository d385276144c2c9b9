// The registry, kept in one text file in the ".reg" format ("Windows Registry
// Editor Version 5.00") that holds every hive.
//
// The file is $QUORVEL_REGISTRY, else $XDG_CONFIG_HOME/quorvel/registry.reg,
// else ~/.config/quorvel/registry.reg. Key names compare without regard to
// case. Each write reads the file under an exclusive lock, applies the change
// and replaces the file atomically, so two processes writing at once lose
// nothing. A malformed file is never written over: every call then fails with
// ERROR_BADDB and QvRegistryLastErrorText() says where the file is broken.
// HKEY_CLASSES_ROOT is HKEY_LOCAL_MACHINE\Software\Classes. docs/registry.md
// describes the file, its format, the locking and the error behaviour.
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
// forms take and return wchar_t text. String types (REG_SZ, REG_EXPAND_SZ,
// REG_MULTI_SZ) are stored as Windows stores them (UTF-16) and returned as
// UTF-8 by the A forms; other types are returned as set.
//
// A handle is valid from the call that returns it to RegCloseKey; any other
// value (closed, never handed out) gives ERROR_INVALID_HANDLE. A handle records
// the access asked for (GENERIC_* and MAXIMUM_ALLOWED map as on Windows):
// queries and RegEnumValue need KEY_QUERY_VALUE, RegSetValueEx and
// RegDeleteValue KEY_SET_VALUE, RegEnumKeyEx KEY_ENUMERATE_SUB_KEYS, creating a
// missing key below a handle KEY_CREATE_SUB_KEY. The predefined root keys have
// every right. Key names are at most 255 characters; key and value names must
// not hold line breaks (ERROR_INVALID_PARAMETER).

// `sub_key` null or "" opens a new handle to `key`'s own key. `options` is
// ignored. On failure *result is null.
QV_EXPORT LSTATUS RegOpenKeyExA(HKEY key, LPCSTR sub_key, DWORD options, REGSAM access,
                                PHKEY result);
QV_EXPORT LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR sub_key, DWORD options, REGSAM access,
                                PHKEY result);
// Creates the key and every missing key above it. `disposition` (may be null)
// receives REG_CREATED_NEW_KEY or REG_OPENED_EXISTING_KEY. An existing key is
// opened without writing the file. `sub_key` must not be null ("" opens `key`'s
// own key); `reserved`, `key_class`, `options` and `security` are ignored.
QV_EXPORT LSTATUS RegCreateKeyExA(HKEY key, LPCSTR sub_key, DWORD reserved, LPSTR key_class,
                                  DWORD options, REGSAM access, const void* security, PHKEY result,
                                  LPDWORD disposition);
QV_EXPORT LSTATUS RegCreateKeyExW(HKEY key, LPCWSTR sub_key, DWORD reserved, LPWSTR key_class,
                                  DWORD options, REGSAM access, const void* security, PHKEY result,
                                  LPDWORD disposition);
// `name` null or "" is the key's default value. `type`, `data` and `size` may be
// null; with `data` null the needed size is stored in *size. `reserved` must be
// null, and `size` given when `data` is. When *size is too small: ERROR_MORE_DATA,
// the needed size in *size, the type in *type, nothing in `data`. Text is
// returned as stored: a value that was stored without its terminating zero (only
// possible through the file) comes back without one.
QV_EXPORT LSTATUS RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type,
                                   LPBYTE data, LPDWORD size);
QV_EXPORT LSTATUS RegQueryValueExW(HKEY key, LPCWSTR name, LPDWORD reserved, LPDWORD type,
                                   LPBYTE data, LPDWORD size);
// Any type is accepted and kept. Text whose `size` lacks the terminating zero
// (REG_MULTI_SZ: the final pair) is stored with it. `data` may be null only
// when `size` is 0. Setting a value to what it holds already writes nothing.
QV_EXPORT LSTATUS RegSetValueExA(HKEY key, LPCSTR name, DWORD reserved, DWORD type,
                                 const BYTE* data, DWORD size);
QV_EXPORT LSTATUS RegSetValueExW(HKEY key, LPCWSTR name, DWORD reserved, DWORD type,
                                 const BYTE* data, DWORD size);
// Values in the order they were first written. `name_size` is in characters,
// in: the buffer, out: the name's length without the zero; when the name does
// not fit, ERROR_MORE_DATA and *name_size is the size needed, zero included.
// `data`/`size` behave as in RegQueryValueEx.
QV_EXPORT LSTATUS RegEnumValueA(HKEY key, DWORD index, LPSTR name, LPDWORD name_size,
                                LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size);
QV_EXPORT LSTATUS RegEnumValueW(HKEY key, DWORD index, LPWSTR name, LPDWORD name_size,
                                LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size);
// Sub-keys in name order (compared in upper case, as Windows orders them).
// `name_size` as in RegEnumValue. Keys have no class: `key_class` (if given)
// receives "" and *class_size 0. `last_write_time` (a FILETIME, 8 bytes; may be
// null) receives 0.
QV_EXPORT LSTATUS RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, LPDWORD name_size,
                                LPDWORD reserved, LPSTR key_class, LPDWORD class_size,
                                void* last_write_time);
QV_EXPORT LSTATUS RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD name_size,
                                LPDWORD reserved, LPWSTR key_class, LPDWORD class_size,
                                void* last_write_time);
QV_EXPORT LSTATUS RegDeleteValueA(HKEY key, LPCSTR name);
QV_EXPORT LSTATUS RegDeleteValueW(HKEY key, LPCWSTR name);
// Deletes a key without sub-keys (ERROR_ACCESS_DENIED when it has some, or when
// it is a predefined root key). `sub_key` must not be null; "" deletes `key`'s
// own key. Every open handle of the deleted key then gives ERROR_KEY_DELETED.
QV_EXPORT LSTATUS RegDeleteKeyA(HKEY key, LPCSTR sub_key);
QV_EXPORT LSTATUS RegDeleteKeyW(HKEY key, LPCWSTR sub_key);
// Closing a predefined root key is a no-op that succeeds.
QV_EXPORT LSTATUS RegCloseKey(HKEY key);

// The path of the registry file in use (valid until this thread's next call).
QV_EXPORT const char* QvRegistryPath();
// What went wrong with the registry file in the last registry call of this
// thread, if it failed with ERROR_BADDB, ERROR_CANTREAD or ERROR_CANTWRITE
// ("/home/u/.config/quorvel/registry.reg:12: expected '=' after the value
// name"); "" after any other outcome.
QV_EXPORT const char* QvRegistryLastErrorText();
}
