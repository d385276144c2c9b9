// Hooks DllMain to the loading and unloading of varmgmtmessages. Kept apart
// from DllMain itself so that tests can compile DllMain and call it with any
// reason without a second hook.
#include "qvwin32/dllmain.h"
#include "varmgmt_module.h"

QV_DLL_ENTRY_POINT(DllMain);
