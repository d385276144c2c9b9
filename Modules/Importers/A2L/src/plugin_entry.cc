// The plug-in's exports: the entry point that binds the message stack to the
// library, and Import.
#include "plugin/plugin_parameter.h"
#include "qvwin32/dllmain.h"
#include "src/import_run.h"
#include "src/run_state.h"

namespace {

constexpr std::uint16_t kParseException = 8402;

}  // namespace

BOOL WINAPI DllMain(HINSTANCE self, DWORD /*reason*/, LPVOID /*reserved*/) {
  PluginMessageStack().SetParserDLL(self);
  return TRUE;
}
QV_DLL_ENTRY_POINT(DllMain);

// Imports the A2L file named by the "file" parameter into the current data
// dictionary. Returns 1 when it was imported, 0 otherwise (the reasons are on
// the message stack). The parameter texts stay the host's; no exception
// leaves the plug-in.
extern "C" QV_EXPORT int Import(int count, const QVPluginParameter* parameters) {
  try {
    return RunImport(count, parameters);
  } catch (...) {
    PluginMessageStack().Append(qvddapi::DDMsgError, kParseException);
    return 0;
  }
}
