#include "error_string_version.h"

#include <iterator>

#define QV_STR2(x) #x
#define QV_STR(x) QV_STR2(x)
// "1, 4, 0, 0": the Windows form of a version text.
#define QV_VERSION_TEXT \
  QV_STR(QV_VERSION_MAJOR) ", " QV_STR(QV_VERSION_MINOR) ", " QV_STR(QV_VERSION_PATCH) ", 0"

namespace {

constexpr QvVersionString kVersionStrings[] = {
    {"CompanyName", "Quorvel"},
    {"FileDescription", QV_CATALOGUE_DESCRIPTION},
    {"FileVersion", QV_VERSION_TEXT},
    {"InternalName", QV_CATALOGUE_NAME},
    {"OriginalFilename", QV_CATALOGUE_NAME ".dll"},
    {"ProductName", "Quorvel"},
    {"ProductVersion", QV_VERSION_TEXT},
};

// French (0x040C), Unicode code page (0x04B0), like the string table.
constexpr QvVersionStringTable kVersionTables[] = {
    {0x040C, 0x04B0, kVersionStrings, std::size(kVersionStrings)},
};

}  // namespace

const QvVersionResource kErrorStringVersion = {
    {QV_VERSION_MAJOR, QV_VERSION_MINOR, QV_VERSION_PATCH, 0},
    {QV_VERSION_MAJOR, QV_VERSION_MINOR, QV_VERSION_PATCH, 0},
    0x3F,     // VS_FFI_FILEFLAGSMASK
    0,        // release build
    0x40004,  // VOS_NT_WINDOWS32
    2,        // VFT_DLL
    0,
    kVersionTables,
    std::size(kVersionTables),
};
