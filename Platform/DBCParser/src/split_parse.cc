#include "src/split_parse.h"

#include <future>
#include <iterator>
#include <system_error>
#include <utility>

#include "src/char_class.h"
#include "src/parser.h"

namespace dbc {
namespace {

// Starts `work` on a second thread; an invalid future when no thread can be
// made (the caller then does the work itself).
template <typename Work>
auto StartSecondThread(Work work) -> std::future<decltype(work())> {
  try {
    return std::async(std::launch::async, std::move(work));
  } catch (const std::system_error&) {
    return {};
  }
}

template <typename T>
void Append(std::vector<T>& to, std::vector<T>& from, std::int32_t lineOffset) {
  for (T& item : from) item.line += lineOffset;
  to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

// Appends the statements of the second half to those of the first, as if
// one parse had read both: signal indices and lines follow on.
void Join(Database& db, Database& second, std::int32_t lineOffset) {
  if (second.version != nullptr) db.version = second.version;
  db.nodes.insert(db.nodes.end(), second.nodes.begin(), second.nodes.end());
  for (Message& m : second.messages) m.firstSignal += db.signals.size();
  Append(db.messages, second.messages, lineOffset);
  Append(db.signals, second.signals, lineOffset);
  Append(db.comments, second.comments, lineOffset);
  Append(db.attributeDefinitions, second.attributeDefinitions, lineOffset);
  Append(db.attributeDefaults, second.attributeDefaults, lineOffset);
  Append(db.attributeValues, second.attributeValues, lineOffset);
  Append(db.valueTables, second.valueTables, lineOffset);
  Append(db.valueDescriptions, second.valueDescriptions, lineOffset);
  Append(db.signalValueTypes, second.signalValueTypes, lineOffset);
  Append(db.transmitters, second.transmitters, lineOffset);
  Append(db.multiplexValues, second.multiplexValues, lineOffset);
  second = Database();  // its texts stay in its arena; its storage goes now
}

}  // namespace

std::size_t FindMessageLine(std::string_view text, std::size_t from) {
  for (std::size_t at = from == 0 ? 0 : from - 1;; ++at) {
    at = text.find("\nBO_", at);
    if (at == std::string_view::npos) return at;
    std::size_t after = at + 4;
    if (after < text.size() && !Is(static_cast<unsigned char>(text[after]), kWord)) return at + 1;
  }
}

bool ReadStatements(std::string_view text, std::size_t split, Arena& arena, Database& db,
                    Reporter& reporter, SecondHalf& second) {
  Parser parser(text, arena, db, reporter);
  std::future<void> reader;
  if (split > 0 && split < text.size()) {
    reader =
        StartSecondThread([&second, rest = text.substr(split), language = reporter.language()] {
          Reporter kept(&second.diagnostics, language);
          Parser(rest, second.arena, second.db, kept).Run();
        });
  }
  if (!reader.valid() || !parser.RunUntil(text.data() + split)) {
    // The split fell inside a statement or comment, or the parse stopped:
    // the second half is of no use.
    parser.Run();
    return false;
  }
  reader.get();
  std::int32_t lineOffset = parser.line() - 1;
  Join(db, second.db, lineOffset);
  (void)reporter.Replay(second.diagnostics, lineOffset);
  return true;
}

}  // namespace dbc
