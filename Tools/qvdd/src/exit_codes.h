// Exit codes of the qvdd program.
#pragma once

namespace qvdd_cli {

enum ExitCode : int {
  kExitOk = 0,      // done (an import: imported, with or without warnings)
  kExitFailed = 1,  // the command ran but failed (import failed, no such object, ...)
  kExitUsage = 2,   // the command line is wrong
};

}  // namespace qvdd_cli
