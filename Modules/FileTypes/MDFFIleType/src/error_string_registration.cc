// Self-registration of an error-string library: announces the library's own
// file path to the error module as the REG_SZ value
//   HKEY_LOCAL_MACHINE\Software\Quorvel\ErrorModule\<language key>
//     ErrStringDll<n1>_<n2> = <full path of the library>
// where the language key is string resource 2 of the library and n1, n2 are
// the two numbers the build gives the library (QV_ERRSTRING_NUMBER_1 and
// QV_ERRSTRING_NUMBER_2).
#include "error_module_registration.h"
#include "qvwin32/afx.h"
#include "qvwin32/resources.h"

namespace {

// ErrStringDll<n1>_<n2>
constexpr wchar_t kValueName[] =
    L"ErrStringDll" QV_STRINGIFY(QV_ERRSTRING_NUMBER_1) "_" QV_STRINGIFY(QV_ERRSTRING_NUMBER_2);

ErrorModuleEntry ThisLibrary() {
  return {.library = AfxGetInstanceHandle(),
          .language_key_id = 2,
          .language_capacity = 256,
          .value_name = kValueName,
          .path_capacity = 1000,
          .access = KEY_WRITE};
}

}  // namespace

// Writes the value, creating the key when it does not exist (see
// RegisterWithErrorModule for the results).
extern "C" QV_EXPORT HRESULT DllRegisterServer() { return RegisterWithErrorModule(ThisLibrary()); }

// Deletes the value; the key itself stays (see UnregisterFromErrorModule).
extern "C" QV_EXPORT HRESULT DllUnregisterServer() {
  return UnregisterFromErrorModule(ThisLibrary());
}
