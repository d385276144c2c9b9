#include "src/parse_buffer.h"

#include "dbc/dbcparse.h"
#include "qvwin32/text.h"
#include "src/arena.h"
#include "src/database.h"
#include "src/deliver.h"
#include "src/parser.h"
#include "src/resolve.h"

namespace dbc {

std::int32_t ParseBuffer(std::string bytes, const DBCCallbacks& callbacks, Language language) {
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

  Arena arena;
  Database db;
  db.signals.reserve(text.size() / 96);  // a signal line takes about 70 to 100 bytes
  Parser(text, arena, db, reporter).Run();
  if (!reporter.stopped()) Resolve(db, reporter);
  if (reporter.stopped()) return kDBCResultStopped;
  if (!Deliver(db, callbacks)) return kDBCResultStopped;
  if (reporter.errors() > 0) return kDBCResultErrors;
  if (reporter.warnings() > 0) return kDBCResultWarnings;
  return kDBCResultOk;
}

}  // namespace dbc
