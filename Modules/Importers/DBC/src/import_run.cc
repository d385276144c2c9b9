#include "src/import_run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <memory>

#include "dbc/dbcparse.h"
#include "qvwin32/system.h"
#include "src/callbacks.h"
#include "src/messages.h"
#include "src/parameters.h"
#include "src/roll_back.h"
#include "src/run_state.h"
#include "src/skeleton.h"

using namespace qvddapi;

namespace {

constexpr std::int32_t kResultException = kDBCResultInternal;

struct HeapFree {
  void operator()(char* text) const { DDAPIHeapFree(text); }
};
using HeapText = std::unique_ptr<char, HeapFree>;

// The file's modification time as local time; empty when the file cannot be
// opened. A file that opens but whose status cannot be read is an error.
void ReadFileDate(DBCRunState& state) {
  int fd = ::open(state.path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  struct stat status;
  if (::fstat(fd, &status) != 0) {
    ReportFailure(DDMsgError, dbcmsg::kFileMissing, state.path.c_str());
  } else {
    struct tm local;
    char text[256];
    if (localtime_r(&status.st_mtime, &local) != nullptr &&
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local) != 0)
      state.file_date = text;
  }
  ::close(fd);
}

// Steps before the parse. Returns false when the run ends here (message
// appended); nothing has been created then.
bool Prepare(int count, const QVPluginParameter* parameters, DBCRunState& state) {
  if (count < 1) {
    ReportFailure(DDMsgError, dbcmsg::kNoParameters);
    return false;
  }
  if (parameters == nullptr) {
    ReportFailure(DDMsgError, dbcmsg::kNullParameters);
    return false;
  }
  bool file_found = false;
  if (!ReadParameters(count, parameters, state, &file_found)) return false;
  if (!file_found) {
    ReportFailure(DDMsgError, dbcmsg::kNoFile);
    return false;
  }
  if (GetFileAttributesA(state.path.c_str()) == INVALID_FILE_ATTRIBUTES) {
    Report(DDMsgError, dbcmsg::kFileMissing, state.path.c_str());
    return false;
  }
  return true;
}

// The parse inside a block that turns any exception into result 6.
std::int32_t Parse(const DBCRunState& state, const DBCParserEntry& parser) {
  HeapText language;
  try {
    Report(DDMsgDetail, dbcmsg::kBeforeParse, state.path.c_str());
    char* text = nullptr;
    std::uint32_t size = 4;
    if (QVCDDDataDictionary::GetEnvVar("LANG", &text, &size) != DD_OK) text = nullptr;
    language.reset(text);
    Report(DDMsgInfo, dbcmsg::kParseStarts);
    std::int32_t result = parser.parse(state.path.c_str(), language.get());
    Report(DDMsgInfo, dbcmsg::kParseReturned);
    return result;
  } catch (...) {
    return kResultException;
  }
}

int Judge(std::int32_t result) {
  switch (result) {
    case kDBCResultOk:
      Report(DDMsgInfo, dbcmsg::kImported);
      return 1;
    case kDBCResultErrors:
      Report(DDMsgError, dbcmsg::kResult1);
      return 0;
    case kDBCResultWarnings:
      Report(DDMsgWarning, dbcmsg::kResult2);
      return 2;
    case kDBCResultCannotOpen:
      Report(DDMsgError, dbcmsg::kResult3);
      return 0;
    case kDBCResultCannotRead:
      Report(DDMsgError, dbcmsg::kResult4);
      return 0;
    case kDBCResultStopped:
      Report(DDMsgError, dbcmsg::kResult5);
      return 0;
    case kDBCResultInternal:
      Report(DDMsgError, dbcmsg::kResult6);
      return 0;
    default:
      Report(DDMsgError, dbcmsg::kResultOther);
      return 0;
  }
}

// Removes what the run made and tells the host and the user.
void Abandon(DBCRunState& state) {
  RollBack(state);
  WriteApplicationName(state, "");
  Report(DDMsgWarning, dbcmsg::kRolledBack, state.path.c_str());
}

int Run(int count, const QVPluginParameter* parameters, const DBCParserEntry& parser) {
  DBCRunState& state = RunState();
  // Nothing of an earlier import is kept: flag, containers, context.
  state.Reset();
  Report(DDMsgInfo, dbcmsg::kImportStarts);
  if (!Prepare(count, parameters, state)) return 0;

  parser.set_callbacks(MakeCallbackTable());
  ReadFileDate(state);
  BuildSkeleton(state);
  std::int32_t result = Parse(state, parser);

  if ((result != kDBCResultOk && result != kDBCResultWarnings) || state.failure) {
    Abandon(state);
    if (state.failure) {
      Report(DDMsgError, dbcmsg::kFailed);
      return 0;
    }
  }
  return Judge(result);
}

}  // namespace

DBCParserEntry LinkedParser() { return DBCParserEntry{&SetCallbacks, &DBCParse}; }

int RunImport(int count, const QVPluginParameter* parameters, const DBCParserEntry& parser) {
  try {
    return Run(count, parameters, parser);
  } catch (...) {
    // Only an exhausted heap can get here (outside the parse); leave nothing
    // half made.
    try {
      Abandon(RunState());
      Report(DDMsgError, dbcmsg::kFailed);
    } catch (...) {
    }
    return 0;
  }
}
