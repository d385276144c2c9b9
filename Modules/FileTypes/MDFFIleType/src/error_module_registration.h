// Registration of a message library with the error module: the library's own
// file path as the REG_SZ value
//   HKEY_LOCAL_MACHINE\Software\Quorvel\ErrorModule\<language key>
//     <value name> = <full path of the library>
// where the language key is a string resource of the library. Used by the
// error-string libraries (mdfmessages, ccpmessages) and by varmgmtmessages,
// each with its own string, value name, path capacity and access rights.
#pragma once

#include "qvwin32/com.h"
#include "qvwin32/registry.h"

// What differs between the libraries. Capacities count characters, the
// terminating zero included.
struct ErrorModuleEntry {
  HMODULE library;        // the library that registers itself
  UINT language_key_id;   // its string resource holding the language key
  int language_capacity;  // read of that string, at most 256
  const wchar_t* value_name;
  DWORD path_capacity;  // at most 1000; a longer path is refused, not cut
  REGSAM access;        // rights the key is opened or created with
};

// Writes the value, creating the key when it does not exist. S_OK when the
// value was written; E_FAIL when the language key is missing, the library's
// path does not fit, or the key can be neither opened nor created or the
// value not set. Nothing is written on failure.
HRESULT RegisterWithErrorModule(const ErrorModuleEntry& entry);

// Deletes the value; the key itself stays. S_OK when the value was deleted or
// was not there (a missing key included: nothing is created); E_FAIL when the
// language key is missing, or when the key or the value exists but cannot be
// reached or deleted, so a value left behind is never reported as removed.
HRESULT UnregisterFromErrorModule(const ErrorModuleEntry& entry);
