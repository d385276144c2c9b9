// qvdd: imports ECU description files into a data dictionary file through
// the importer plug-ins, shows the dictionary, and registers libraries.
#include <CLI/CLI.hpp>
#include <langinfo.h>

#include <limits>

#include <clocale>
#include <cstdio>
#include <cstring>

#include "exit_codes.h"
#include "import_command.h"
#include "inspect_commands.h"
#include "registry_commands.h"

namespace {

using namespace qvdd_cli;

// This is the text printed by --version after "qvdd ".
constexpr const char* kVersion = "1.4.0";

// Narrow text is UTF-8 throughout (file names handed to the importers as
// UTF-16 are converted back with the C library), so the character type
// is UTF-8 even when the environment names another locale.
void UseUtf8Characters() {
  // Keeps the environment's LC_CTYPE when its code set is UTF-8. Otherwise it tries C.UTF-8 and
  // falls back to C where that locale is missing. Other categories are left untouched.
  if (std::setlocale(LC_CTYPE, "") && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) return;
  if (!std::setlocale(LC_CTYPE, "C.UTF-8")) (void)std::setlocale(LC_CTYPE, "C");
}

void AddDictionaryOption(CLI::App* command, std::string* path) {
  // When --dd is absent, CLI11 leaves the bound string as it was, so the default is the options
  // struct's own initial value.
  command->add_option("--dd", *path, "dictionary file (default: datadict.qvdd)");
}

}  // namespace

int main(int argc, char** argv) {
  UseUtf8Characters();
  CLI::App app{"qvdd - fill and inspect a data dictionary from A2L and DBC files"};
  app.set_version_flag("--version", std::string("qvdd ") + kVersion);
  // Exactly one subcommand is required; giving none, or a second one, fails parsing with
  // kExitUsage.
  app.require_subcommand(1);

  // Every subcommand binds into shared locals, and `inspect` is shared by tree, show, stats,
  // messages and ifdata. This is harmless because only the single parsed subcommand's values are
  // read afterwards.
  ImportOptions import;
  // --mode is bound to a plain int, and mode_opt records whether it was given. import.mode is set
  // only then, so it stays empty otherwise.
  int mode = 1;
  bool quiet = false, verbose = false;
  CLI::App* import_cmd =
      app.add_subcommand("import", "import A2L or DBC files into the dictionary");
  // At least one FILE is needed; the files are kept in command-line order.
  import_cmd->add_option("FILE", import.files, "files to import (.a2l, .dbc)")->required();
  AddDictionaryOption(import_cmd, &import.dictionary);
  CLI::Option* mode_opt =
      import_cmd
          ->add_option("--mode", mode,
                       "A2L: a MODULE whose subsystem exists: -1, 0 or 1 (importer's default 1)")
          ->check(CLI::IsMember({-1, 0, 1}));
  import_cmd
      ->add_option("--lang", import.language, "message language of this run: GER (German) or ENG")
      ->check(CLI::IsMember({"GER", "ENG"}, CLI::ignore_case));
  import_cmd->add_flag("--utf16", import.utf16, "hand the file name to the importer as UTF-16");
  import_cmd
      ->add_option("--wait", import.wait_seconds,
                   "seconds to wait while another program writes the dictionary (default 120)")
      ->check(CLI::Range(0, 86400));
  import_cmd->add_flag("--json", import.json, "one JSON document per file");
  CLI::Option* quiet_opt =
      import_cmd->add_flag("-q,--quiet", quiet, "print only errors and warnings");
  import_cmd->add_flag("-v,--verbose", verbose, "also print the importer used and save figures")
      ->excludes(quiet_opt);

  InspectOptions inspect;
  CLI::App* tree_cmd = app.add_subcommand("tree", "print the object tree below PATH");
  tree_cmd->add_option("PATH", inspect.path, "object path, names separated by '/' (default: root)");
  tree_cmd->add_option("--depth", inspect.depth, "levels below PATH")
      ->check(CLI::Range(0, std::numeric_limits<int>::max()));
  tree_cmd->add_flag("--props", inspect.properties, "print the properties of each object");
  tree_cmd->add_flag("--json", inspect.json, "nested JSON");
  AddDictionaryOption(tree_cmd, &inspect.dictionary);

  CLI::App* show_cmd = app.add_subcommand("show", "print one object with its properties");
  show_cmd->add_option("PATH", inspect.path, "object path, names separated by '/'")->required();
  show_cmd->add_flag("--json", inspect.json, "JSON");
  AddDictionaryOption(show_cmd, &inspect.dictionary);

  CLI::App* stats_cmd = app.add_subcommand("stats", "count the objects by kind");
  stats_cmd->add_flag("--json", inspect.json, "JSON");
  AddDictionaryOption(stats_cmd, &inspect.dictionary);

  CLI::App* messages_cmd =
      app.add_subcommand("messages", "print the messages of the dictionary's last import");
  messages_cmd->add_flag("--json", inspect.json, "JSON");
  AddDictionaryOption(messages_cmd, &inspect.dictionary);

  // Bound to a local for the same reason as mode: inspect.nux keeps its -1 default unless nux_opt
  // shows --nux was given.
  int nux = 0;
  CLI::App* ifdata_cmd =
      app.add_subcommand("ifdata", "read a module's or memory segment's IF_DATA back");
  ifdata_cmd->add_option("PATH", inspect.path, "object path")->required();
  CLI::Option* nux_opt =
      ifdata_cmd
          ->add_option("--nux", nux,
                       "read the NUX IF_DATA of device 0 (NUX_VRA1) or 1 (NUX_PLO1) instead of "
                       "ASAP1B_CCP")
          ->check(CLI::IsMember({0, 1}));
  ifdata_cmd->add_flag("--json", inspect.json, "JSON");
  AddDictionaryOption(ifdata_cmd, &inspect.dictionary);

  std::string library;
  bool unregister = false;
  CLI::App* regsvr_cmd =
      app.add_subcommand("regsvr", "call a library's DllRegisterServer (or DllUnregisterServer)");
  regsvr_cmd->add_option("LIBRARY", library, "name.dll, or the path of its libname.so")->required();
  regsvr_cmd->add_flag("-u,--unregister", unregister, "unregister");

  std::string key;
  CLI::App* reg_cmd = app.add_subcommand("reg", "print the registry store below KEY");
  reg_cmd->add_option("KEY", key, "e.g. HKLM\\Software\\Quorvel (default: everything)");

  // A first word that is no option and no command is a mistyped command.
  if (argc > 1 && argv[1][0] != '-' &&
      app.get_subcommands([&](CLI::App* c) { return c->check_name(argv[1]); }).empty()) {
    // This check runs before parsing, so a mistyped first word gets this message and kExitUsage.
    // Words starting with '-' are left to the parser and its error handling.
    std::fprintf(stderr,
                 "qvdd: error: unknown command \"%s\"\nRun \"qvdd --help\" for the commands "
                 "and options.\n",
                 argv[1]);
    return kExitUsage;
  }
  try {
    // CLI11 reports --help, --help-all and --version as exceptions. app.exit prints their text and
    // returns their code, while real parse errors get the usage exit code.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "qvdd: error: %s\nRun \"qvdd --help\" for the commands and options.\n",
                 e.what());
    return kExitUsage;
  }

  // The subcommands are tested in declaration order; require_subcommand(1) guarantees exactly one
  // of them is set.
  if (*import_cmd) {
    // The mode is copied only when --mode appeared, so an absent option leaves ImportOptions::mode
    // empty.
    if (*mode_opt) import.mode = mode;
    for (char& c : import.language)
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    import.verbosity = quiet ? Verbosity::Quiet : verbose ? Verbosity::Verbose : Verbosity::Normal;
    return RunImportCommand(import, stdout, stderr);
  }
  if (*tree_cmd) return RunTreeCommand(inspect, stdout, stderr);
  if (*show_cmd) return RunShowCommand(inspect, stdout, stderr);
  if (*stats_cmd) return RunStatsCommand(inspect, stdout, stderr);
  if (*messages_cmd) return RunMessagesCommand(inspect, stdout, stderr);
  if (*ifdata_cmd) {
    // As with mode, nux is copied only when --nux was given; otherwise -1 selects ASAP1B_CCP.
    if (*nux_opt) inspect.nux = nux;
    return RunIfDataCommand(inspect, stdout, stderr);
  }
  if (*regsvr_cmd) return RunRegsvrCommand(library, unregister, stdout, stderr);
  if (*reg_cmd) return RunRegCommand(key, stdout, stderr);
  return kExitUsage;
}
