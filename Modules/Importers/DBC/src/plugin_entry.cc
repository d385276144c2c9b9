// The plug-in's exports: the entry point that binds the message stack to the
// library, and Import.
#include "plugin/plugin_parameter.h"
#include "qvwin32/dllmain.h"
#include "src/import_run.h"
#include "src/run_state.h"

BOOL WINAPI DllMain(HINSTANCE self, DWORD /*reason*/, LPVOID /*reserved*/) {
  PluginMessageStack().SetParserDLL(self);
  return TRUE;
}
QV_DLL_ENTRY_POINT(DllMain);

// Imports the DBC file named by the "file" parameter into the current data
// dictionary. Returns 1 when it was imported, 2 when it was imported and the
// parser reported warnings, 0 otherwise (the reasons are on the message
// stack; nothing of the run is left in the dictionary). The parameter texts
// stay the host's; an "ApplicationName" buffer receives the application's
// name. No exception leaves the plug-in.
extern "C" QV_EXPORT int Import(int count, const QVPluginParameter* parameters) {
  return RunImport(count, parameters, LinkedParser());
}
