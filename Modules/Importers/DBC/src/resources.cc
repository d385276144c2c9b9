// The plug-in's resources: what the host reads before calling Import (file
// extension, interface version, entry name) and the version information.
#include "qvwin32/resources.h"

#define DBC_STRINGIFY2(x) #x
#define DBC_STRINGIFY(x) DBC_STRINGIFY2(x)

namespace {

const QvStringResource kStrings[] = {
    {57000, LANG_ENGLISH_US, "dbc"},
    {57010, LANG_ENGLISH_US, "1.4"},
    {57100, LANG_ENGLISH_US, "Import"},
};

const QvVersionString kVersionStrings[] = {
    {"CompanyName", "Quorvel"},
    {"FileDescription", "DBC (CAN database) import plug-in of the data dictionary"},
    {"FileVersion", "1, 4, 0, " DBC_STRINGIFY(DBCIMPORT_BUILD)},
    {"InternalName", "dbcimport"},
    {"OriginalFilename", "dbcimport.dll"},
    {"ProductName", "Quorvel data dictionary"},
    {"ProductVersion", "1, 4, 0, " DBC_STRINGIFY(DBCIMPORT_BUILD)},
};

const QvVersionStringTable kVersionTables[] = {
    {0x0000, 0x04E4, kVersionStrings, sizeof kVersionStrings / sizeof kVersionStrings[0]},
};

const QvVersionResource kVersion = {
    {1, 4, 0, DBCIMPORT_BUILD},
    {1, 4, 0, DBCIMPORT_BUILD},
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
