// The plug-in's resources: what the host reads before calling Import (file
// extension, interface version, entry name) and the version information.
#include "qvwin32/resources.h"

namespace {

const QvStringResource kStrings[] = {
    {57000, LANG_ENGLISH_US, "dbc"},
    {57010, LANG_ENGLISH_US, "1.4"},
    {57100, LANG_ENGLISH_US, "Import"},
};

#define DBC_VERSION_TEXT QV_VERSION_TEXT(1, 4, 0, DBCIMPORT_BUILD)

const QvVersionString kVersionStrings[] = {
    {"CompanyName", "Quorvel"},
    {"FileDescription", "DBC (CAN database) import plug-in of the data dictionary"},
    {"FileVersion", DBC_VERSION_TEXT},
    {"InternalName", "dbcimport"},
    {"OriginalFilename", "dbcimport.dll"},
    {"ProductName", "Quorvel data dictionary"},
    {"ProductVersion", DBC_VERSION_TEXT},
};

// Neutral language (0x0000), code page 1252 (0x04E4).
const QvVersionStringTable kVersionTables[] = {
    {0x0000, 0x04E4, kVersionStrings, QvCountOf(kVersionStrings)},
};

constexpr QvVersionResource kVersion = QvLibraryVersion(1, 4, 0, DBCIMPORT_BUILD, kVersionTables);

}  // namespace

QV_DEFINE_RESOURCES(kStrings, QvCountOf(kStrings), &kVersion, nullptr);
