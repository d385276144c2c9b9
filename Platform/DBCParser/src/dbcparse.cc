// The exported entry points of the DBC parser library: SetCallbacks and
// DBCParse.
#include "dbc/dbcparse.h"

#include <cstdio>
#include <new>
#include <string>
#include <strings.h>

#include "src/arena.h"
#include "src/database.h"
#include "src/deliver.h"
#include "src/diagnostics.h"
#include "src/parser.h"
#include "src/resolve.h"
#include "src/text_decode.h"

namespace {

// Files above this size are refused (result kDBCResultCannotRead).
constexpr long long kMaxFileSize = 1LL << 30;

DBCCallbacks g_callbacks{};

// Reads the whole file into `bytes`. Returns kDBCResultOk or the failure.
std::int32_t ReadFile(const char* path, std::string& bytes) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return kDBCResultCannotOpen;
  std::int32_t result = kDBCResultOk;
  long long size = -1;
  if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
  if (size < 0 || size > kMaxFileSize || std::fseek(file, 0, SEEK_SET) != 0) {
    result = kDBCResultCannotRead;
  } else {
    bytes.resize(static_cast<std::size_t>(size));
    std::size_t got = size == 0 ? 0 : std::fread(bytes.data(), 1, bytes.size(), file);
    if (got != bytes.size() || std::ferror(file)) result = kDBCResultCannotRead;
  }
  std::fclose(file);
  return result;
}

std::int32_t Parse(const char* path, const char* language) {
  std::string text;
  {
    std::string bytes;
    std::int32_t read = ReadFile(path, bytes);
    if (read != kDBCResultOk) return read;
    dbc::Language lang = language != nullptr && strcasecmp(language, "GER") == 0
                             ? dbc::Language::kGerman
                             : dbc::Language::kEnglish;
    dbc::Reporter reporter(g_callbacks.error, lang);
    if (dbc::DecodeText(std::move(bytes), text) == dbc::TextEncoding::kWindows1252)
      reporter.Report(dbc::Diag::kEncodingWindows1252, 0);
    bytes.clear();
    bytes.shrink_to_fit();

    dbc::Arena arena;
    dbc::Database db;
    db.signals.reserve(text.size() / 96);  // a signal line takes about 70 to 100 bytes
    dbc::Parser(text, arena, db, reporter).Run();
    if (!reporter.stopped()) dbc::Resolve(db, reporter);
    if (reporter.stopped()) return kDBCResultStopped;
    if (!dbc::Deliver(db, g_callbacks)) return kDBCResultStopped;
    if (reporter.errors() > 0) return kDBCResultErrors;
    if (reporter.warnings() > 0) return kDBCResultWarnings;
  }
  return kDBCResultOk;
}

}  // namespace

extern "C" {

QV_EXPORT void SetCallbacks(DBCCallbacks callbacks) { g_callbacks = callbacks; }

QV_EXPORT std::int32_t DBCParse(const char* path, const char* language) {
  if (path == nullptr) return kDBCResultCannotOpen;
  try {
    return Parse(path, language);
  } catch (const std::bad_alloc&) {
    return kDBCResultCannotRead;
  } catch (...) {
    return kDBCResultInternal;
  }
}

}  // extern "C"
