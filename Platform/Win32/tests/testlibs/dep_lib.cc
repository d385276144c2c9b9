// Test library built twice under one name: beside the caller library (with
// version information) and in the program's folder (without); string 1 tells
// which copy was loaded.
#include "qvwin32/resources.h"

namespace {
const QvStringResource kStrings[] = {{1, LANG_ENGLISH_US, QVTEST_DEP_WHERE}};
#ifdef QVTEST_DEP_HAS_VERSION
const QvVersionString kStrings1252[] = {{"FileVersion", "2, 0, 0, 1"}};
const QvVersionStringTable kTables[] = {{0x0000, 0x04E4, kStrings1252, 1}};
const QvVersionResource kVersion = {{2, 0, 0, 1}, {2, 0, 0, 1}, 0, 0, 0x40004, 2, 0, kTables, 1};
#define QVTEST_DEP_VERSION &kVersion
#else
#define QVTEST_DEP_VERSION nullptr
#endif
}  // namespace

QV_DEFINE_RESOURCES(kStrings, 1, QVTEST_DEP_VERSION, nullptr);
