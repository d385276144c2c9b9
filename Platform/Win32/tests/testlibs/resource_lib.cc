// Test library with a resource table (strings in two languages, version
// information) and a Windows-like entry point that leaves a trace in the
// environment, which outlives the library.
#include <cstdlib>
#include <string>

#include "qvwin32/dllmain.h"
#include "qvwin32/loader.h"
#include "qvwin32/resources.h"

namespace {

const QvStringResource kStrings[] = {
    {1, LANG_GERMAN, "Hallo"},
    {1, LANG_ENGLISH_US, "Hello"},
    {2, LANG_GERMAN, "Nur Deutsch"},
    {3, LANG_ENGLISH_US,
     "Gr\xC3\xBC\xC3\x9F"
     "e"},  // "Grüße": multi-byte characters
    {57000, LANG_ENGLISH_US, "a2l"},
};

const QvVersionString kNeutral1252[] = {
    {"FileVersion", "1, 4, 0, 46"},
    {"ProductName", "Quorvel test library"},
};
const QvVersionString kUsUnicode[] = {
    {"FileVersion", "1, 4, 0, 46 (US)"},
};
const QvVersionStringTable kTables[] = {
    {0x0000, 0x04E4, kNeutral1252, 2},
    {0x0409, 0x04B0, kUsUnicode, 1},
};
const QvVersionResource kVersion = {
    {1, 4, 0, 46}, {1, 4, 2, 7}, 0x3F, 0, 0x40004, 2, 0, kTables, 2};

}  // namespace

QV_DEFINE_RESOURCES(kStrings, sizeof kStrings / sizeof kStrings[0], &kVersion, nullptr);

extern "C" QV_EXPORT int QvTestResourceMarker() { return 41; }

BOOL DllMain(HINSTANCE self, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    char path[4096] = "";
    (void)GetModuleFileNameA(self, path, sizeof path);
    setenv("QVTEST_ATTACH_PATH", path, 1);
  } else if (reason == DLL_PROCESS_DETACH) {
    setenv("QVTEST_DETACHED", self == QvThisModule() ? "1" : "wrong handle", 1);
  }
  return TRUE;
}
QV_DLL_ENTRY_POINT(DllMain);
