// One parse: the choice between the calling thread and a worker that runs
// ahead, and what the session keeps afterwards.
#include "parse_run.h"

#include <filesystem>
#include <system_error>

#include "caller.h"
#include "parse_ahead.h"
#include "parser.h"
#include "settings.h"

namespace asap2 {
namespace {

// A small file is parsed before a thread would have started.
bool ParsesAhead(const char* path, int32_t mode) {
  if (mode != kAsap2ParseAuto) return mode == kAsap2ParseAhead;
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  return !ec && size >= static_cast<uintmax_t>(kAsap2ParseAheadBytes);
}

int ParseWith(Parser& parser, Caller& caller, const char* path, int32_t mode) {
  if (ParsesAhead(path, mode)) {
    ParseAhead ahead(parser, caller);
    int result = kAsap2FileError;
    if (ahead.Run(path, &result)) return result;
  }
  return parser.Run(path);
}

}  // namespace

int RunParse(const char* path, const Asap2ParseOptions* options, ParseSession& session) {
  if (path == nullptr) return kAsap2BadArgument;
  const Settings settings = GetSettings();
  Caller caller(settings.cb, session);
  Parser parser(settings, options, caller);
  struct Running {
    ParseSession& session;
    ~Running() { session.running = nullptr; }
  } running{session};
  session.running = &caller;
  int result;
  try {
    result = ParseWith(parser, caller, path, settings.parse_mode);
  } catch (...) {
    // Out of memory: nothing may cross the C boundary.
    result = kAsap2FileError;
  }
  // The tree a callback saw last outlives the parse.
  if (caller.shown_tree() != Caller::kNoTree)
    session.aml_arena = parser.TakeAmlArena(caller.shown_tree());
  return result;
}

}  // namespace asap2
