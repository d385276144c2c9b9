// qvdd: imports ECU description files into a data dictionary and shows it.
#include <CLI/CLI.hpp>

#include <cstdio>

namespace {
constexpr const char* kVersion = "1.4.0";
}

int main(int argc, char** argv) {
  CLI::App app{"qvdd - fill and inspect a data dictionary from A2L and DBC files"};
  app.set_version_flag("--version", std::string("qvdd ") + kVersion);
  app.require_subcommand(0, 1);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e) == 0 ? 0 : 2;
  }
  if (app.get_subcommands().empty()) {
    std::fputs(app.help().c_str(), stdout);
  }
  return 0;
}
