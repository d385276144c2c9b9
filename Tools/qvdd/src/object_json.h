// The JSON documents the program prints for scripts. Their forms are part of
// the program's interface (README, "Command line"); add keys, never change
// or drop one.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

#include "import_outcome.h"
#include "qvddapi/ddtypes.h"

namespace qvdd_cli {

// {"type": T, "number": N, "text1": s|null, "text2": s|null, "text": s}
nlohmann::json MessageJson(const RunMessage& message);

// {"file", "result", "messages": [...], "created": {kind: n}, "seconds"}
nlohmann::json ImportJson(const ImportOutcome& outcome);

// {"path", "name", "kind", "handle", "properties": {...}, "children": [...]}.
// `depth` 0 gives the children as names (the form of `show`); a larger depth
// (or -1: no limit) gives them as objects of this form down to that depth,
// the deepest level again with names. Without `with_properties` the
// "properties" key is left out.
nlohmann::json ObjectJson(qvddapi::DDHandle handle, int depth, bool with_properties);

// {kind: count}
nlohmann::json CountsJson(const KindCounts& counts);

// The document as text: indented (pretty) or on one line. Texts that are not
// valid UTF-8 are printed with replacement characters.
std::string JsonText(const nlohmann::json& document, bool pretty);

}  // namespace qvdd_cli
