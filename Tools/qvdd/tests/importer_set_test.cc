// Finding the importer for a file: by the extension the plug-in announces,
// with its interface version and entry checked.
#include "importer_set.h"

#include <gtest/gtest.h>

namespace qvdd_cli {
namespace {

// The first library in the list cannot be loaded, yet the lookup still succeeds through the second
// one. The extension is asked for in mixed case and comes back lower case. The .dll name given to
// the set leads to a path ending in libqvddtest_importer.so.
TEST(ImporterSet, FindsThePluginByExtensionWithoutCaseAndCallsItsNamedEntry) {
  ImporterSet set({"nosuchimporter.dll", "qvddtest_importer.dll"});
  std::string error;
  const Importer* importer = set.ForExtension("FaKe", &error);
  ASSERT_NE(importer, nullptr) << error;
  EXPECT_EQ(importer->library, "qvddtest_importer.dll");
  EXPECT_NE(importer->path.find("/libqvddtest_importer.so"), std::string::npos) << importer->path;
  EXPECT_EQ(importer->extension, "fake");
  EXPECT_EQ(importer->entry_name, "RunImport");
  ASSERT_NE(importer->entry, nullptr);
  // Calling through the returned entry pointer shows that the named symbol was resolved; the test
  // expects (3, nullptr) to give back 3.
  EXPECT_EQ(importer->entry(3, nullptr), 3);
}

// Every failing lookup returns null and puts each reason it found into one error: a version
// mismatch, a library that cannot be loaded, a library that is no importer, and the extensions
// that did resolve (only .fake here). An empty extension has its own message.
TEST(ImporterSet, ExplainsWhyNoImporterCanBeUsed) {
  ImporterSet set({"nosuchimporter.dll", "qvddtest_oldimporter.dll", "qvddtest_importer.dll",
                   "mdfmessages.dll"});
  const struct {
    const char* extension;
    std::vector<const char*> parts;
  } cases[] = {
      {"old",
       {"qvddtest_oldimporter.dll has plug-in interface version \"1.3\"; this host needs \"1.4\""}},
      {"xyz",
       {"no importer for \".xyz\" files", "(importers found for: .fake)",
        "nosuchimporter.dll cannot be loaded (ERROR_MOD_NOT_FOUND",
        "mdfmessages.dll is not an importer"}},
      {"", {"no importer for files without an extension"}},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(set.ForExtension(c.extension, &error), nullptr) << c.extension;
    // Each part is matched as a substring, so the error may hold more text, and the parts may come
    // in any order.
    for (const char* part : c.parts) EXPECT_NE(error.find(part), std::string::npos) << error;
  }
}

TEST(ImporterSet, ExtensionIsTheTextAfterTheLastDotOfTheFileName) {
  // The dot in the directory name is ignored, and the case of the extension is kept.
  EXPECT_EQ(FileExtension("dir.v2/engine.A2L"), "A2L");
  EXPECT_EQ(FileExtension("dir.v2/engine"), "");
  // Of several dots, only the last one counts.
  EXPECT_EQ(FileExtension("archive.tar.dbc"), "dbc");
}

}  // namespace
}  // namespace qvdd_cli
