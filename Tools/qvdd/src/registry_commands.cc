// Registering libraries and printing the registry store.
#include "registry_commands.h"

#include "exit_codes.h"
#include "qvwin32/com.h"
#include "qvwin32/loader.h"
#include "qvwin32/registry.h"
#include "registry_text.h"
#include "terminal.h"
#include "win32_errors.h"

namespace qvdd_cli {

namespace {

using ServerEntry = HRESULT (*)();

// Prints "qvdd: error: <text>", with "error:" in red when `err` may carry colour. It returns
// `code` so that callers can write `return Fail(...)`.
int Fail(std::FILE* err, const std::string& text, int code) {
  std::fprintf(err, "qvdd: %s %s\n", Style(ColourWanted(err)).Paint("error:", sgr::kRed).c_str(),
               text.c_str());
  return code;
}

bool EndsWith(const std::string& text, const std::string& end) {
  // The match is case-sensitive; a text shorter than `end` gives false.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

// Only '/' separates the folder. For example, "x.dll" stays as it is and "out/libfoo.so" gives
// "out/foo.dll". "foo" gives "foo.dll", and "lib.so", whose base is only 6 characters, gives
// "lib.so.dll".
std::string LibraryLoadName(const std::string& library) {
  if (EndsWith(library, ".dll") || EndsWith(library, ".DLL")) return library;
  const std::size_t slash = library.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : library.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? library : library.substr(slash + 1);
  if (base.size() > 6 && base.compare(0, 3, "lib") == 0 && EndsWith(base, ".so"))
    return folder + base.substr(3, base.size() - 6) + ".dll";
  return library + ".dll";
}

int RunRegsvrCommand(const std::string& library, bool unregister, std::FILE* out, std::FILE* err) {
  const std::string name = LibraryLoadName(library);
  // The converted name is only used for loading; the messages show `library` as the user gave it.
  HMODULE module = LoadLibraryA(name.c_str());
  if (!module)
    return Fail(err, "cannot load " + library + ": " + Win32ErrorText(GetLastError()), kExitFailed);
  const char* export_name = unregister ? "DllUnregisterServer" : "DllRegisterServer";
  // Both exports take no arguments and return an HRESULT, matching ServerEntry.
  auto entry = reinterpret_cast<ServerEntry>(GetProcAddress(module, export_name));
  if (!entry) {
    (void)FreeLibrary(module);
    return Fail(err, library + " has no export " + export_name, kExitFailed);
  }
  const HRESULT result = entry();
  // The path is read before FreeLibrary, while the handle is still valid. If the call fails, the
  // buffer stays "" and the given name is printed instead.
  char path[4096] = "";
  (void)GetModuleFileNameA(module, path, sizeof path);
  (void)FreeLibrary(module);
  const Style style(ColourWanted(out));
  std::fprintf(
      out, "%s %s: %s\n", export_name, path[0] ? path : library.c_str(),
      style.Paint(HResultText(result), SUCCEEDED(result) ? sgr::kGreen : sgr::kRed).c_str());
  // The exit code follows SUCCEEDED, so a success code such as S_FALSE also gives kExitOk.
  return SUCCEEDED(result) ? kExitOk : kExitFailed;
}

int RunRegCommand(const std::string& key, std::FILE* out, std::FILE* err) {
  // The standard header line of a .reg file, followed by a ';' comment line that names the store's
  // path.
  std::string text = "Windows Registry Editor Version 5.00\n";
  text += std::string("; ") + QvRegistryPath() + "\n";
  if (key.empty()) {
    // HKEY_CLASSES_ROOT is left out of the full dump and is printed only when asked for by name.
    for (const char* hive : {"HKEY_LOCAL_MACHINE", "HKEY_CURRENT_USER", "HKEY_USERS"}) {
      RegistryRoot root;
      std::string sub_key;
      (void)ParseRegistryKey(hive, &root, &sub_key);
      // The first failing hive stops the command, and the text gathered so far is not printed.
      if (LONG rc = RegistryKeyText(root, sub_key, &text))
        return Fail(err,
                    std::string("cannot read the registry: ") + Win32ErrorText(rc) + " " +
                        QvRegistryLastErrorText(),
                    kExitFailed);
    }
  } else {
    RegistryRoot root;
    std::string sub_key;
    if (!ParseRegistryKey(key, &root, &sub_key))
      return Fail(err,
                  "unknown root key in \"" + key +
                      "\" (use HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER, HKEY_USERS, "
                      "HKEY_CLASSES_ROOT or HKLM, HKCU, HKU, HKCR)",
                  kExitUsage);
    if (LONG rc = RegistryKeyText(root, sub_key, &text)) {
      // A missing key gets a short message without the store's own error text.
      if (rc == ERROR_FILE_NOT_FOUND) return Fail(err, "no registry key " + key, kExitFailed);
      return Fail(
          err, "cannot read " + key + ": " + Win32ErrorText(rc) + " " + QvRegistryLastErrorText(),
          kExitFailed);
    }
  }
  // Output happens only after every key was read, so a failure never leaves partial .reg text on
  // `out`.
  std::fputs(text.c_str(), out);
  return kExitOk;
}

}  // namespace qvdd_cli
