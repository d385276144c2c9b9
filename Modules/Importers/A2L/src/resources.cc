// The plug-in's resources: what the host reads before calling Import (file
// extension, interface version, entry name) and the version information.
#include "qvwin32/resources.h"

#define A2L_STRINGIFY2(x) #x
#define A2L_STRINGIFY(x) A2L_STRINGIFY2(x)

namespace {

const QvStringResource kStrings[] = {
    {57000, LANG_ENGLISH_US, "a2l"},
    {57010, LANG_ENGLISH_US, "1.4"},
    {57100, LANG_ENGLISH_US, "Import"},
};

const QvVersionString kVersionStrings[] = {
    {"CompanyName", "Quorvel"},
    {"FileDescription", "ASAP2 (A2L) import plug-in of the data dictionary"},
    {"FileVersion", "1, 4, 0, " A2L_STRINGIFY(A2LIMPORT_BUILD)},
    {"InternalName", "a2limport"},
    {"OriginalFilename", "a2limport.dll"},
    {"ProductName", "Quorvel data dictionary"},
    {"ProductVersion", "1, 4, 0, " A2L_STRINGIFY(A2LIMPORT_BUILD)},
};

const QvVersionStringTable kVersionTables[] = {
    {0x0000, 0x04E4, kVersionStrings, sizeof kVersionStrings / sizeof kVersionStrings[0]},
};

const QvVersionResource kVersion = {
    {1, 4, 0, A2LIMPORT_BUILD},
    {1, 4, 0, A2LIMPORT_BUILD},
    0x3F,     // VS_FFI_FILEFLAGSMASK
    0,        // a release build
    0x40004,  // VOS_NT_WINDOWS32
    2,        // VFT_DLL
    0,
    kVersionTables,
    sizeof kVersionTables / sizeof kVersionTables[0],
};

}  // namespace

QV_DEFINE_RESOURCES(kStrings, sizeof kStrings / sizeof kStrings[0], &kVersion, nullptr);
