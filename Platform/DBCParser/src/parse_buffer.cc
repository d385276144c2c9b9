#include "src/parse_buffer.h"

#include "dbc/dbcparse.h"
#include "qvwin32/text.h"
#include "src/arena.h"
#include "src/database.h"
#include "src/deliver.h"
#include "src/resolve.h"
#include "src/split_parse.h"

namespace dbc {

std::int32_t ParseBuffer(std::string bytes, const DBCCallbacks& callbacks, Language language) {
  ParseSplit split;
  return ParseBuffer(std::move(bytes), callbacks, language, split);
}

std::int32_t ParseBuffer(std::string bytes, const DBCCallbacks& callbacks, Language language,
                         ParseSplit& split) {
  Reporter reporter(callbacks.error, language);
  // A DBC file is 8-bit text: a UTF-8 byte order mark is dropped, valid UTF-8
  // kept, and anything else read as Windows-1252 (with a note). A UTF-16 byte
  // order mark has no meaning here; its bytes are Windows-1252 characters.
  std::string text = std::move(bytes);
  (void)QvDropUtf8Bom(text);
  if (!QvIsValidUtf8(text)) {
    QvCp1252ToUtf8(text);
    reporter.Report(Diag::kEncodingWindows1252, 0);
  }

  // Texts of both halves live until the last callback.
  Arena arena;
  Database db;
  SecondHalf second;
  std::size_t messageLine = std::string::npos;
  if (text.size() >= split.threshold)
    messageLine =
        FindMessageLine(text, split.at == ParseSplit::kMiddle ? text.size() / 2 : split.at);
  // A signal line takes about 70 to 100 bytes. The whole text's share, so
  // that the second half's signals join without moving the first half's.
  db.signals.reserve(text.size() / 96);
  if (messageLine < text.size()) second.db.signals.reserve((text.size() - messageLine) / 96);
  split.shared = ReadStatements(text, messageLine, arena, db, reporter, second);
  if (!reporter.stopped()) Resolve(db, reporter);
  if (reporter.stopped()) return kDBCResultStopped;
  if (!Deliver(db, callbacks)) return kDBCResultStopped;
  if (reporter.errors() > 0) return kDBCResultErrors;
  if (reporter.warnings() > 0) return kDBCResultWarnings;
  return kDBCResultOk;
}

}  // namespace dbc
