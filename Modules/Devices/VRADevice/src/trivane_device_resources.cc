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
    {"FileVersion", "1, 0, 0, 1"},
    {"InternalName", "TrivaneDevice"},
    {"LegalCopyright", "Copyright 2026 Quorvel"},
    {"OLESelfRegister", ""},
    {"OriginalFilename", "TrivaneDevice.DLL"},
    {"ProductName", "TrivaneDevice Module"},
    {"ProductVersion", "1, 0, 0, 1"},
};

const QvVersionStringTable kVersionTables[] = {
    {0x0409, 0x04B0, kVersionStrings, sizeof kVersionStrings / sizeof kVersionStrings[0]},
};

const QvVersionResource kVersion = {
    {1, 0, 0, 1},
    {1, 0, 0, 1},
    0x3F,     // VS_FFI_FILEFLAGSMASK
    0,        // a release build
    0x40004,  // VOS_NT_WINDOWS32
    2,        // VFT_DLL
    0,
    kVersionTables,
    sizeof kVersionTables / sizeof kVersionTables[0],
};

}  // namespace

QV_DEFINE_RESOURCES(kStrings, sizeof kStrings / sizeof kStrings[0], &kVersion, &kTypeLib);
