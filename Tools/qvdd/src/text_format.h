// The program's text output for people: message lines, import summaries,
// object trees, single objects and counts by kind.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

#include "import_outcome.h"
#include "qvddapi/ddtypes.h"
#include "terminal.h"

namespace qvdd_cli {

// "info", "error", "detail" or "warning"; "type <n>" for another number.
std::string MessageTypeName(qvddapi::DDMsgType type);

// One message: "warning  8411  <text>" (type padded to 7 characters).
std::string MessageLine(const RunMessage& message, const Style& style);

// "3 Application, 12 Variable" in kind-name order; "nothing" when empty.
std::string CountsInline(const KindCounts& counts);

// The summary of one import: result, time and what was created.
std::string ImportSummary(const ImportOutcome& outcome, const Style& style);

// A property value (the JSON form of dictionary_view.h) on one line: texts
// quoted, handles with the path of their object, byte vectors as hex.
std::string ValueText(const nlohmann::json& value);

// The subtree of `handle` down to `depth` levels (-1: all), one object per
// line ("name  Kind #handle"), indented by two spaces a level; with
// `with_properties` each object's properties follow it (". name = value",
// values longer than 100 bytes shortened with "...").
std::string TreeText(qvddapi::DDHandle handle, int depth, bool with_properties, const Style& style);

// One object: path, name, kind, handle, properties and child names.
std::string ShowText(qvddapi::DDHandle handle, const Style& style);

// A table of counts by kind with a total line.
std::string CountsTable(const KindCounts& counts, const Style& style);

}  // namespace qvdd_cli
