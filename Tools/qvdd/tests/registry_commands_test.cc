// qvdd regsvr and qvdd reg, end to end, against a registry file of the test.
#include <gtest/gtest.h>

#include <stdlib.h>

#include "command_runner.h"
#include "qvwin32/registry.h"

namespace qvdd_test {
namespace {

// Each command sees QUORVEL_REGISTRY set to test.reg in the scratch folder, so registry reads and
// writes go to that file.
class RegistryCommands : public ::testing::Test {
 protected:
  CommandResult Run(const std::vector<std::string>& args) {
    return RunQvdd(args, folder_.path(), {{"QUORVEL_REGISTRY", folder_.File("test.reg")}});
  }
  ScratchFolder folder_;
};

TEST_F(RegistryCommands, RegisterShowAndUnregisterACatalogue) {
  // regsvr is given the .dll name and resolves it to libmdfmessages.so. It prints which entry it
  // called and the HRESULT as hex, symbolic name and text.
  const CommandResult reg = Run({"regsvr", "mdfmessages.dll"});
  ASSERT_EQ(reg.exit_code, 0) << reg.out << reg.err;
  EXPECT_NE(reg.out.find("DllRegisterServer "), std::string::npos) << reg.out;
  EXPECT_NE(reg.out.find("libmdfmessages.so: 0x00000000 S_OK: success"), std::string::npos)
      << reg.out;

  // The short root HKLM is accepted and printed in full as HKEY_LOCAL_MACHINE under the editor
  // file header.
  const CommandResult shown = Run({"reg", "HKLM\\Software\\Quorvel\\ErrorModule"});
  ASSERT_EQ(shown.exit_code, 0) << shown.err;
  EXPECT_EQ(shown.out.rfind("Windows Registry Editor Version 5.00\n", 0), 0u) << shown.out;
  EXPECT_NE(shown.out.find("[HKEY_LOCAL_MACHINE\\Software\\Quorvel\\ErrorModule"),
            std::string::npos)
      << shown.out;
  EXPECT_NE(shown.out.find("\"ErrStringDll"), std::string::npos) << shown.out;
  EXPECT_NE(shown.out.find("libmdfmessages.so\""), std::string::npos) << shown.out;

  // The path form of the library name, and unregistering.
  const CommandResult unreg = Run({"regsvr", "-u", std::string(QV_BIN_DIR) + "/libmdfmessages.so"});
  // The full path to the .so is accepted as well. -u calls DllUnregisterServer, after which no
  // ErrStringDll value is left anywhere in the store.
  EXPECT_EQ(unreg.exit_code, 0) << unreg.err;
  EXPECT_NE(unreg.out.find("DllUnregisterServer "), std::string::npos) << unreg.out;
  EXPECT_EQ(Run({"reg"}).out.find("ErrStringDll"), std::string::npos);
}

TEST_F(RegistryCommands, FailuresNameTheLibraryOrTheResult) {
  const CommandResult missing = Run({"regsvr", "nosuchlibrary.dll"});
  EXPECT_EQ(missing.exit_code, 1);
  // A library that cannot be found exits with 1 and names the library and the error code on
  // stderr.
  EXPECT_NE(missing.err.find("cannot load nosuchlibrary.dll: ERROR_MOD_NOT_FOUND"),
            std::string::npos)
      << missing.err;

  // The data dictionary library has no registration entry.
  const CommandResult no_export = Run({"regsvr", "qvdd.dll"});
  EXPECT_EQ(no_export.exit_code, 1);
  EXPECT_NE(no_export.err.find("has no export DllRegisterServer"), std::string::npos)
      << no_export.err;

  // A malformed registry file: the library reports a failure HRESULT.
  WriteFile(folder_.File("test.reg"), "this is not a registry file\n");
  const CommandResult failed = Run({"regsvr", "mdfmessages.dll"});
  EXPECT_EQ(failed.exit_code, 1);
  // The failure HRESULT is printed on stdout while the exit code is 1. reg on the same malformed
  // file fails with ERROR_BADDB on stderr.
  EXPECT_NE(failed.out.find("0x80004005 E_FAIL"), std::string::npos) << failed.out;
  const CommandResult unreadable = Run({"reg"});
  EXPECT_EQ(unreadable.exit_code, 1);
  EXPECT_NE(unreadable.err.find("ERROR_BADDB"), std::string::npos) << unreadable.err;
}

TEST_F(RegistryCommands, OutputIsWhatTheStoreWritesForEveryValueType) {
  // Fill the test's registry file through the store itself.
  const std::string file = folder_.File("test.reg");
  // This process writes through the registry API itself, so it points the variable at the file for
  // a while. Afterwards it restores or removes the variable so that later tests in the process are
  // not affected.
  const char* saved = std::getenv("QUORVEL_REGISTRY");
  const std::string previous = saved ? saved : "";
  setenv("QUORVEL_REGISTRY", file.c_str(), 1);
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\QvddTest\\Values", 0, nullptr, 0,
                            KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  // Byte counts are given explicitly: string values include their terminating zero (8 for
  // "default"), and the multi-string ends with two zeros (9).
  auto set = [&](const char* name, DWORD type, const std::string& bytes) {
    EXPECT_EQ(RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                             static_cast<DWORD>(bytes.size())),
              ERROR_SUCCESS)
        << name;
  };
  set(nullptr, REG_SZ, std::string("default", 8));
  set("quoted \"name\", with commas", REG_SZ, std::string("C:\\dir \"x\"", 11));
  set("two lines", REG_SZ, std::string("a\nb", 4));
  set("number", REG_DWORD, std::string("\x0a\x00\x00\x80", 4));
  std::string binary;
  // 100 generated bytes give a binary value long enough to need several output lines.
  for (int i = 0; i < 100; ++i) binary += static_cast<char>(i * 7);
  set("a long binary value that wraps, several times", REG_BINARY, binary);
  set("expand", REG_EXPAND_SZ, std::string("%PATH%;/opt/x", 14));
  set("multi", REG_MULTI_SZ, std::string("one\0two\0\0", 9));
  set("wide", REG_QWORD, std::string(8, '\x01'));
  (void)RegCloseKey(key);
  // An empty key under a second root checks that keys without values are written as well.
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Empty", 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &key, nullptr),
            ERROR_SUCCESS);
  (void)RegCloseKey(key);
  if (saved)
    setenv("QUORVEL_REGISTRY", previous.c_str(), 1);
  else
    unsetenv("QUORVEL_REGISTRY");

  const CommandResult r = Run({"reg"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // reg output must equal the store's own file apart from one comment line naming the file, which
  // is cut out before comparing.
  const std::string comment = "; " + file + "\n";
  const std::size_t at = r.out.find(comment);
  ASSERT_NE(at, std::string::npos) << r.out;
  EXPECT_EQ(r.out.substr(0, at) + r.out.substr(at + comment.size()), ReadFile(file));
}

TEST_F(RegistryCommands, KeysThatDoNotExistOrHaveNoKnownRoot) {
  // A well-formed path to a key that does not exist exits with 1. A root that is not known is a
  // usage error and exits with 2.
  const CommandResult missing = Run({"reg", "HKEY_LOCAL_MACHINE\\Software\\Nothing"});
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_NE(missing.err.find("no registry key"), std::string::npos) << missing.err;
  EXPECT_EQ(Run({"reg", "HKEY_SOMEWHERE\\x"}).exit_code, 2);
}

}  // namespace
}  // namespace qvdd_test
