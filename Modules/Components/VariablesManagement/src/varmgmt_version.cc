/*
 * Builds the version resource that the string table links into varmgmtmessages: a single string
 * table for French (0x040C) in code page 0x04B0. FileVersion and ProductVersion share one text
 * built from the project's major, minor and patch numbers with 0 as the fourth part, matching the
 * numeric version.
 */
#include "varmgmt_version.h"

// "1, 4, 0, 0": the project's version.
#define VERSION_TEXT QV_VERSION_TEXT(QV_VERSION_MAJOR, QV_VERSION_MINOR, QV_VERSION_PATCH, 0)

namespace {

constexpr QvVersionString kVersionStrings[] = {
    {"CompanyName", "Quorvel"},
    {"FileDescription", "Messages de la gestion des variables"},
    {"FileVersion", VERSION_TEXT},
    {"InternalName", "varmgmtmessages"},
    {"OriginalFilename", "varmgmtmessages.dll"},
    {"ProductName", "Quorvel"},
    {"ProductVersion", VERSION_TEXT},
};

// French (0x040C), Unicode code page (0x04B0), like the string table.
constexpr QvVersionStringTable kVersionTables[] = {
    {0x040C, 0x04B0, kVersionStrings, QvCountOf(kVersionStrings)},
};

}  // namespace

const QvVersionResource kVarMgmtVersion =
    QvLibraryVersion(QV_VERSION_MAJOR, QV_VERSION_MINOR, QV_VERSION_PATCH, 0, kVersionTables);
