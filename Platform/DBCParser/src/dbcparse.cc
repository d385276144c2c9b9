// The exported entry points of the DBC parser library: SetCallbacks and
// DBCParse.
#include "dbc/dbcparse.h"

#include <strings.h>

#include <cstdio>
#include <new>
#include <string>

#include "src/parse_buffer.h"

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

}  // namespace

extern "C" {

QV_EXPORT void SetCallbacks(DBCCallbacks callbacks) { g_callbacks = callbacks; }

QV_EXPORT std::int32_t DBCParse(const char* path, const char* language) {
  if (path == nullptr) return kDBCResultCannotOpen;
  try {
    std::string bytes;
    std::int32_t read = ReadFile(path, bytes);
    if (read != kDBCResultOk) return read;
    dbc::Language lang = language != nullptr && strcasecmp(language, "GER") == 0
                             ? dbc::Language::kGerman
                             : dbc::Language::kEnglish;
    // A copy of the table, so a callback that installs another one does not
    // change the parse under way.
    DBCCallbacks callbacks = g_callbacks;
    return dbc::ParseBuffer(std::move(bytes), callbacks, lang);
  } catch (const std::bad_alloc&) {
    return kDBCResultCannotRead;
  } catch (...) {
    return kDBCResultInternal;
  }
}

}  // extern "C"
