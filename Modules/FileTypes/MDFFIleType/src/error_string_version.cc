/*
 * Builds the version resource that the error-string libraries link in: one string table of name
 * and version texts, wrapped with the numeric version into kErrorStringVersion.
 */
#include "error_string_version.h"

// "1, 4, 0, 0": the project's version.
#define VERSION_TEXT QV_VERSION_TEXT(QV_VERSION_MAJOR, QV_VERSION_MINOR, QV_VERSION_PATCH, 0)

namespace {

// The name fields come from the build, so each library reports its own file name.
constexpr QvVersionString kVersionStrings[] = {
    {"CompanyName", "Quorvel"},
    {"FileDescription", QV_CATALOGUE_DESCRIPTION},
    {"FileVersion", VERSION_TEXT},
    {"InternalName", QV_CATALOGUE_NAME},
    {"OriginalFilename", QV_CATALOGUE_NAME ".dll"},
    {"ProductName", "Quorvel"},
    {"ProductVersion", VERSION_TEXT},
};

// French (0x040C), Unicode code page (0x04B0), like the string table.
constexpr QvVersionStringTable kVersionTables[] = {
    {0x040C, 0x04B0, kVersionStrings, QvCountOf(kVersionStrings)},
};

}  // namespace

const QvVersionResource kErrorStringVersion =
    QvLibraryVersion(QV_VERSION_MAJOR, QV_VERSION_MINOR, QV_VERSION_PATCH, 0, kVersionTables);
