// Resources of a library: string tables by language, version information and
// a type-library description.
//
// A library that carries resources defines one QvResourceTable with
// QV_DEFINE_RESOURCES in one of its source files; the functions below find it
// by the exported symbol QV_RESOURCE_SYMBOL of that very library (never of a
// library it depends on).
#pragma once

#include <cstddef>

#include "qvwin32/types.h"

// Primary language identifiers used by the deliverables.
constexpr LANGID LANG_ENGLISH_US = 1033;  // 0x0409
constexpr LANGID LANG_GERMAN = 1031;      // 0x0407
constexpr LANGID LANG_FRENCH = 1036;      // 0x040C
constexpr LANGID LANG_NEUTRAL = 0;

struct QvStringResource {
  UINT id;
  LANGID language;
  const char* text;  // UTF-8
};

struct QvVersionString {
  const char* name;   // "FileVersion", "ProductName", ...
  const char* value;  // Windows form: "1, 4, 0, 46"
};

// One "\StringFileInfo\<language><code page>" block.
struct QvVersionStringTable {
  WORD language;   // 0x0000 neutral, 0x0409 US English, ...
  WORD code_page;  // 0x04E4 = 1252, 0x04B0 = Unicode
  const QvVersionString* strings;
  std::size_t string_count;
};

struct QvVersionResource {
  WORD file_version[4];  // major, minor, build, revision
  WORD product_version[4];
  DWORD file_flags_mask;
  DWORD file_flags;
  DWORD file_os;    // VOS_NT_WINDOWS32
  DWORD file_type;  // VFT_DLL
  DWORD file_subtype;
  const QvVersionStringTable* tables;
  std::size_t table_count;
};

// Values of the fixed version block, named as Windows names them.
constexpr DWORD VS_FFI_FILEFLAGSMASK = 0x3F;  // every flag bit is meaningful
constexpr DWORD VOS_NT_WINDOWS32 = 0x40004;   // made for 32-bit Windows NT
constexpr DWORD VFT_DLL = 2;                  // the file is a library

// Number of elements of an array, for the counts that go beside the arrays
// in the resource structures.
template <typename T, std::size_t N>
constexpr std::size_t QvCountOf(const T (&)[N]) {
  return N;
}

// "1, 4, 0, 46": the Windows form of a version text, from four numbers that
// may be macros themselves (each is expanded before it becomes text).
#define QV_STRINGIFY_EXPANDED(x) #x
#define QV_STRINGIFY(x) QV_STRINGIFY_EXPANDED(x)
#define QV_VERSION_TEXT(major, minor, build, revision) \
  QV_STRINGIFY(major) ", " QV_STRINGIFY(minor) ", " QV_STRINGIFY(build) ", " QV_STRINGIFY(revision)

// The version information of a library in a release build: file and product
// version are the same four-part version, no file flags, a 32-bit Windows
// library. `tables` is the library's array of string tables.
template <std::size_t N>
constexpr QvVersionResource QvLibraryVersion(WORD major, WORD minor, WORD build, WORD revision,
                                             const QvVersionStringTable (&tables)[N]) {
  return {{major, minor, build, revision},
          {major, minor, build, revision},
          VS_FFI_FILEFLAGSMASK,
          0,
          VOS_NT_WINDOWS32,
          VFT_DLL,
          0,
          tables,
          N};
}

// Target system of a type library.
enum SYSKIND { SYS_WIN16 = 0, SYS_WIN32 = 1, SYS_MAC = 2, SYS_WIN64 = 3 };

// A type library without type descriptions: its attributes only.
struct QvTypeLibResource {
  const char* name;  // "TRIVANEDEVICELib"
  GUID libid;
  WORD major_version;
  WORD minor_version;
  LCID lcid;
  SYSKIND syskind;
  const char* help_string;  // UTF-8, may be null
  WORD flags;               // LIBFLAGS
};

struct QvResourceTable {
  DWORD magic;  // QV_RESOURCE_MAGIC
  const QvStringResource* strings;
  std::size_t string_count;
  const QvVersionResource* version;  // null: no version information
  const QvTypeLibResource* typelib;  // null: no type library
};

constexpr DWORD QV_RESOURCE_MAGIC = 0x51565253;  // "QVRS"
#define QV_RESOURCE_SYMBOL "QvResourceTable"

// Defines the library's resource table. Arguments: an array of
// QvStringResource (or nullptr with count 0), its count, a pointer to the
// version resource or nullptr, a pointer to the type library or nullptr.
#define QV_DEFINE_RESOURCES(strings, string_count, version, typelib)                        \
  extern "C" QV_EXPORT const QvResourceTable QvResourceTable = {QV_RESOURCE_MAGIC, strings, \
                                                                string_count, version, typelib}

// The fixed part of a version resource, exactly as on Windows (52 bytes).
struct VS_FIXEDFILEINFO {
  DWORD dwSignature;  // 0xFEEF04BD
  DWORD dwStrucVersion;
  DWORD dwFileVersionMS;
  DWORD dwFileVersionLS;
  DWORD dwProductVersionMS;
  DWORD dwProductVersionLS;
  DWORD dwFileFlagsMask;
  DWORD dwFileFlags;
  DWORD dwFileOS;
  DWORD dwFileType;
  DWORD dwFileSubtype;
  DWORD dwFileDateMS;
  DWORD dwFileDateLS;
};
static_assert(sizeof(VS_FIXEDFILEINFO) == 52);

extern "C" {
// The library's resource table (null module: the program's), null when it
// has none (ERROR_RESOURCE_DATA_NOT_FOUND) or `module` is not a loaded library
// (ERROR_INVALID_HANDLE). The table belongs to the library and lives as long
// as the library stays loaded.
QV_EXPORT const QvResourceTable* QvFindResources(HMODULE module);

// Copies string `id` into `buffer` (at most size - 1 characters, always
// zero-terminated when size > 0) and returns the characters copied; 0 when the
// library has no such string. Prefers the entry in the thread's string
// language (QvSetThreadStringLanguage, US English by default), then the first
// entry with that id. With size 0, stores a pointer to the read-only text in
// *(const char**)buffer and returns its length, as Windows does (the wide
// text of LoadStringW's size-0 form is kept for the life of the process).
// Errors: ERROR_RESOURCE_TYPE_NOT_FOUND (no string table),
// ERROR_RESOURCE_NAME_NOT_FOUND (no such id), ERROR_INVALID_PARAMETER (null
// buffer or negative size).
QV_EXPORT int LoadStringA(HMODULE module, UINT id, LPSTR buffer, int size);
QV_EXPORT int LoadStringW(HMODULE module, UINT id, LPWSTR buffer, int size);
// The same in one given language only; ERROR_RESOURCE_LANG_NOT_FOUND when
// the id exists in other languages only.
QV_EXPORT int QvLoadStringLang(HMODULE module, UINT id, LANGID language, LPSTR buffer, int size);
QV_EXPORT void QvSetThreadStringLanguage(LANGID language);

// Version information of a library given by its file name or path ("a2limport.dll"
// is looked up like LoadLibraryA does; an already-loaded library of that name
// is found first). 0 / FALSE with ERROR_RESOURCE_TYPE_NOT_FOUND when the
// library has no version information, ERROR_FILE_NOT_FOUND when it is nowhere.
// A library that is not loaded yet is loaded for the lookup (its constructors
// and entry point run) and unloaded again. GetFileVersionInfoA writes the
// whole block or nothing: FALSE with ERROR_INSUFFICIENT_BUFFER when `length`
// is below the size that GetFileVersionInfoSizeA gave.
QV_EXPORT DWORD GetFileVersionInfoSizeA(LPCSTR file, LPDWORD handle);
QV_EXPORT BOOL GetFileVersionInfoA(LPCSTR file, DWORD handle, DWORD length, LPVOID data);
// Looks up "\" (the VS_FIXEDFILEINFO, 52 bytes), "\VarFileInfo\Translation"
// (pairs of language and code page) or "\StringFileInfo\llllcccc\Name" (a
// zero-terminated text, length in characters with the zero) in a block filled
// by GetFileVersionInfoA. FALSE when absent.
QV_EXPORT BOOL VerQueryValueA(LPCVOID block, LPCSTR sub_block, LPVOID* buffer, UINT* length);
}
