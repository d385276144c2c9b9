// The library's resources: its type library (attributes only, no types), one
// string and its version information.
#include "identifiers.h"
#include "qvwin32/resources.h"

namespace {

const QvTypeLibResource kTypeLib = {
    "TRIVANEDEVICELib",
    LIBID_TRIVANEDEVICELib,
    1,
    0,
    0,  // neutral locale
    SYS_WIN32,
    "TrivaneDevice 1.0 Type Library",
    0,
};

// Only registration tools read it; the library's own code does not.
const QvStringResource kStrings[] = {
    {100, LANG_ENGLISH_US, "TrivaneDevice"},
};

const QvVersionString kVersionStrings[] = {
    {"CompanyName", "Quorvel"},
    {"FileDescription", "TrivaneDevice Module"},
    {"FileVersion", QV_VERSION_TEXT(1, 0, 0, 1)},
    {"InternalName", "TrivaneDevice"},
    {"LegalCopyright", "Copyright 2026 Quorvel"},
    {"OLESelfRegister", ""},
    {"OriginalFilename", "TrivaneDevice.DLL"},
    {"ProductName", "TrivaneDevice Module"},
    {"ProductVersion", QV_VERSION_TEXT(1, 0, 0, 1)},
};

// US English (0x0409), Unicode code page (0x04B0).
const QvVersionStringTable kVersionTables[] = {
    {0x0409, 0x04B0, kVersionStrings, QvCountOf(kVersionStrings)},
};

constexpr QvVersionResource kVersion = QvLibraryVersion(1, 0, 0, 1, kVersionTables);

}  // namespace

QV_DEFINE_RESOURCES(kStrings, QvCountOf(kStrings), &kVersion, &kTypeLib);
