// The plug-in's resources: what the host reads before calling Import (file
// extension, interface version, entry name) and the version information.
#include "qvwin32/resources.h"

namespace {

const QvStringResource kStrings[] = {
    {57000, LANG_ENGLISH_US, "a2l"},
    {57010, LANG_ENGLISH_US, "1.4"},
    {57100, LANG_ENGLISH_US, "Import"},
};

#define A2L_VERSION_TEXT QV_VERSION_TEXT(1, 4, 0, A2LIMPORT_BUILD)

const QvVersionString kVersionStrings[] = {
    {"CompanyName", "Quorvel"},
    {"FileDescription", "ASAP2 (A2L) import plug-in of the data dictionary"},
    {"FileVersion", A2L_VERSION_TEXT},
    {"InternalName", "a2limport"},
    {"OriginalFilename", "a2limport.dll"},
    {"ProductName", "Quorvel data dictionary"},
    {"ProductVersion", A2L_VERSION_TEXT},
};

// Neutral language (0x0000), code page 1252 (0x04E4).
const QvVersionStringTable kVersionTables[] = {
    {0x0000, 0x04E4, kVersionStrings, QvCountOf(kVersionStrings)},
};

constexpr QvVersionResource kVersion = QvLibraryVersion(1, 4, 0, A2LIMPORT_BUILD, kVersionTables);

}  // namespace

QV_DEFINE_RESOURCES(kStrings, QvCountOf(kStrings), &kVersion, nullptr);
