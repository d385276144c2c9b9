// Self-registration of varmgmtmessages: announces the library's own file path
// to the error module as the REG_SZ value
//   HKEY_LOCAL_MACHINE\Software\Quorvel\ErrorModule\<language key>
//     ErrStringDll40 = <full path of the library>
// where the language key is string resource 1 of the library ("Fra").
#include "error_module_registration.h"
#include "qvwin32/loader.h"
#include "varmgmt_module.h"

namespace {

ErrorModuleEntry ThisLibrary() {
  return {.library = VarMgmtModule(),
          .language_key_id = 1,
          .language_capacity = 255,
          .value_name = L"ErrStringDll40",
          .path_capacity = MAX_PATH,
          .access = KEY_ALL_ACCESS};
}

}  // namespace

// Writes the value, creating the key when it does not exist. E_FAIL as well
// when string resource 1 is empty or the path has MAX_PATH characters or more
// (see RegisterWithErrorModule).
extern "C" QV_EXPORT HRESULT DllRegisterServer() { return RegisterWithErrorModule(ThisLibrary()); }

// Deletes the value; the key itself stays (see UnregisterFromErrorModule).
extern "C" QV_EXPORT HRESULT DllUnregisterServer() {
  return UnregisterFromErrorModule(ThisLibrary());
}
