// COM basics: HRESULT values, IUnknown, GUID text forms, the task allocator,
// type libraries and the class registration kept in the registry store.
#pragma once

#include "qvwin32/registry.h"
#include "qvwin32/resources.h"
#include "qvwin32/types.h"

#define SUCCEEDED(hr) (static_cast<HRESULT>(hr) >= 0)
#define FAILED(hr) (static_cast<HRESULT>(hr) < 0)
#define HRESULT_FROM_WIN32(x)    \
  (static_cast<HRESULT>(x) <= 0  \
       ? static_cast<HRESULT>(x) \
       : static_cast<HRESULT>((static_cast<DWORD>(x) & 0x0000FFFFu) | 0x80070000u))

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFFu);
constexpr HRESULT E_ACCESSDENIED = static_cast<HRESULT>(0x80070005u);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = static_cast<HRESULT>(0x80040111u);
constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u);
constexpr HRESULT REGDB_E_READREGDB = static_cast<HRESULT>(0x80040150u);
constexpr HRESULT REGDB_E_WRITEREGDB = static_cast<HRESULT>(0x80040151u);
constexpr HRESULT CO_E_CLASSSTRING = static_cast<HRESULT>(0x800401F3u);
constexpr HRESULT TYPE_E_REGISTRYACCESS = static_cast<HRESULT>(0x8002801Cu);
constexpr HRESULT TYPE_E_LIBNOTREGISTERED = static_cast<HRESULT>(0x8002801Du);
constexpr HRESULT TYPE_E_CANTLOADLIBRARY = static_cast<HRESULT>(0x80029C4Au);
constexpr HRESULT TYPE_E_ELEMENTNOTFOUND = static_cast<HRESULT>(0x8002802Bu);

// {00000000-0000-0000-C000-000000000046}
constexpr IID IID_IUnknown = {
    0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// {00020402-0000-0000-C000-000000000046}
constexpr IID IID_ITypeLib = {
    0x00020402, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr GUID GUID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

struct IUnknown {
  virtual HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) = 0;
  virtual ULONG STDMETHODCALLTYPE AddRef() = 0;
  virtual ULONG STDMETHODCALLTYPE Release() = 0;

 protected:
  ~IUnknown() = default;
};

// The attributes of a type library, as ITypeLib::GetLibAttr hands them out.
struct TLIBATTR {
  GUID guid;
  LCID lcid;
  SYSKIND syskind;
  WORD wMajorVerNum;
  WORD wMinorVerNum;
  WORD wLibFlags;
};

// A loaded type library. Only the parts this project uses: its attributes and
// its own documentation (index -1).
struct ITypeLib : IUnknown {
  virtual UINT STDMETHODCALLTYPE GetTypeInfoCount() = 0;
  virtual HRESULT STDMETHODCALLTYPE GetLibAttr(TLIBATTR** attr) = 0;
  virtual void STDMETHODCALLTYPE ReleaseTLibAttr(TLIBATTR* attr) = 0;
  // index -1: the library's name and help string, allocated with
  // CoTaskMemAlloc (either out pointer may be null).
  virtual HRESULT STDMETHODCALLTYPE GetDocumentation(int index, wchar_t** name,
                                                     wchar_t** doc_string) = 0;

 protected:
  ~ITypeLib() = default;
};

extern "C" {
QV_EXPORT void* CoTaskMemAlloc(std::size_t size);
QV_EXPORT void* CoTaskMemRealloc(void* block, std::size_t size);
QV_EXPORT void CoTaskMemFree(void* block);

// "{6798788B-26B5-4AC3-94C3-9F84DEB6AB1D}" (braces, upper-case hexadecimal)
// into `buffer` of `size` characters (39 needed); returns the characters
// written with the zero, 0 when the buffer is too small.
QV_EXPORT int StringFromGUID2(REFGUID guid, LPWSTR buffer, int size);
// The same text allocated with CoTaskMemAlloc.
QV_EXPORT HRESULT StringFromCLSID(REFCLSID clsid, LPWSTR* text);
// Parses exactly the braced form (hexadecimal digits of either case);
// CO_E_CLASSSTRING when malformed (*clsid is then unchanged), E_INVALIDARG for
// a null `clsid`. A null `text` gives GUID_NULL, as on Windows.
QV_EXPORT HRESULT CLSIDFromString(LPCWSTR text, CLSID* clsid);
QV_EXPORT HRESULT IIDFromString(LPCWSTR text, IID* iid);
// The ProgID of a class from HKEY_CLASSES_ROOT\CLSID\{clsid}\ProgID (default
// value), allocated with CoTaskMemAlloc; REGDB_E_CLASSNOTREG when the class or
// its ProgID is not registered, REGDB_E_READREGDB when the registry cannot be
// read. *progid is null on failure.
QV_EXPORT HRESULT ProgIDFromCLSID(REFCLSID clsid, LPWSTR* progid);
// The reverse lookup through HKEY_CLASSES_ROOT\<progid>\CLSID (default value).
// REGDB_E_CLASSNOTREG when the ProgID is not registered; CO_E_CLASSSTRING when
// the ProgID is no single key name (empty, over 39 characters, a backslash)
// or the stored class text is malformed.
QV_EXPORT HRESULT CLSIDFromProgID(LPCWSTR progid, CLSID* clsid);

// Loads the type library described in the resources of the library at `path`
// or from `path` itself when it is a ".tlb" file (the project's text form, see
// docs/com.md). The caller owns the one reference in *typelib; a library it
// came from stays loaded until its last Release. TYPE_E_CANTLOADLIBRARY when
// neither holds one (*typelib null), E_INVALIDARG for null arguments.
QV_EXPORT HRESULT LoadTypeLib(LPCWSTR path, ITypeLib** typelib);
// Writes HKEY_CLASSES_ROOT\TypeLib\{libid}\<major.minor hex> (default: help
// string), its "<lcid hex>\win32" (or win64/win16) default = `full_path`,
// "FLAGS" = flags in decimal and "HELPDIR" = `help_dir` ("" when null).
// E_INVALIDARG for a null type library or path; TYPE_E_REGISTRYACCESS when the
// registry cannot be written (what was written before stays).
QV_EXPORT HRESULT RegisterTypeLib(ITypeLib* typelib, LPCWSTR full_path, LPCWSTR help_dir);
// Removes what RegisterTypeLib wrote for that version, and the library's key
// once no version is left. TYPE_E_LIBNOTREGISTERED when that version is not
// registered; TYPE_E_REGISTRYACCESS when the registry cannot be written.
QV_EXPORT HRESULT UnRegisterTypeLib(REFGUID libid, WORD major, WORD minor, LCID lcid,
                                    SYSKIND syskind);
}
