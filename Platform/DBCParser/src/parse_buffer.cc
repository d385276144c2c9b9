#include "src/parse_buffer.h"

#include "dbc/dbcparse.h"
#include "src/arena.h"
#include "src/database.h"
#include "src/deliver.h"
#include "src/parser.h"
#include "src/resolve.h"
#include "src/text_decode.h"

namespace dbc {

std::int32_t ParseBuffer(std::string bytes, const DBCCallbacks& callbacks, Language language) {
  Reporter reporter(callbacks.error, language);
  std::string text;
  if (DecodeText(std::move(bytes), text) == TextEncoding::kWindows1252)
    reporter.Report(Diag::kEncodingWindows1252, 0);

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
