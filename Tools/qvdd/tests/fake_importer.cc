// A plug-in for the tests of the importer lookup: it announces the extension
// FAKE_EXTENSION and the interface version FAKE_VERSION, and its entry
// returns the number of parameters it was given.
#include "plugin/plugin_parameter.h"
#include "qvwin32/resources.h"

namespace {

const QvStringResource kStrings[] = {
    {57000, LANG_ENGLISH_US, FAKE_EXTENSION},
    {57010, LANG_ENGLISH_US, FAKE_VERSION},
    {57100, LANG_ENGLISH_US, "RunImport"},
};

}  // namespace

QV_DEFINE_RESOURCES(kStrings, sizeof kStrings / sizeof kStrings[0], nullptr, nullptr);

extern "C" QV_EXPORT int RunImport(int count, const QVPluginParameter* /*parameters*/) {
  return count;
}
