// Texts of the Windows result codes the program prints: system error codes
// (GetLastError, registry results) and HRESULTs.
#pragma once

#include <string>

#include "qvwin32/types.h"

namespace qvdd_cli {

// "ERROR_MOD_NOT_FOUND: the library or one it needs was not found"; an
// unknown code gives "error <n>".
std::string Win32ErrorText(DWORD code);

// "0x80004005 E_FAIL: unspecified failure": the code in hex (8 digits), its
// name and meaning. HRESULTs wrapping a system error code name that code;
// unknown ones say only whether they report success or failure.
std::string HResultText(HRESULT result);

}  // namespace qvdd_cli
