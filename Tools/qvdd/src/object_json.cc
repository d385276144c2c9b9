// Building the JSON documents.
#include "object_json.h"

#include <vector>

#include "dictionary_view.h"
#include "object_path.h"

namespace qvdd_cli {

namespace {

// Null rather than "" lets a script tell an absent text from an empty one.
nlohmann::json OptionalText(bool present, const std::string& text) {
  return present ? nlohmann::json(text) : nlohmann::json(nullptr);
}

// `names` holds the path of `handle`. Each child's name is pushed before recursing and popped
// after, so one vector serves the whole walk and is back to its entry state on return.
nlohmann::json ObjectJsonAt(qvddapi::DDHandle handle, std::vector<std::string>* names, int depth,
                            bool with_properties) {
  nlohmann::json j;
  j["path"] = FormatObjectPath(*names);
  // The root has an empty path and gets "" as its name.
  j["name"] = names->empty() ? std::string() : names->back();
  j["kind"] = ObjectKindName(handle);
  j["handle"] = handle;
  if (with_properties) {
    nlohmann::json properties = nlohmann::json::object();
    for (const PropertyValues& p : ObjectProperties(handle)) properties[p.name] = PropertyJson(p);
    j["properties"] = std::move(properties);
  }
  nlohmann::json children = nlohmann::json::array();
  for (qvddapi::DDHandle child : ObjectChildren(handle)) {
    std::string name = ObjectName(child);
    // Depth 0 lists the children by name and stops the descent. A negative depth is passed on
    // unchanged, so -1 walks everything. For example, depth 1 gives the children as objects and
    // the grandchildren as names.
    if (depth == 0) {
      children.push_back(std::move(name));
      continue;
    }
    names->push_back(std::move(name));
    children.push_back(ObjectJsonAt(child, names, depth < 0 ? depth : depth - 1, with_properties));
    names->pop_back();
  }
  j["children"] = std::move(children);
  return j;
}

}  // namespace

nlohmann::json MessageJson(const RunMessage& m) {
  return nlohmann::json{{"type", static_cast<int>(m.entry.type)},
                        {"number", m.entry.number},
                        {"text1", OptionalText(m.entry.has_text1, m.entry.text1)},
                        {"text2", OptionalText(m.entry.has_text2, m.entry.text2)},
                        {"text", m.text}};
}

nlohmann::json ImportJson(const ImportOutcome& outcome) {
  nlohmann::json messages = nlohmann::json::array();
  for (const RunMessage& m : outcome.messages) messages.push_back(MessageJson(m));
  return nlohmann::json{{"file", outcome.file},
                        {"result", outcome.result},
                        {"messages", std::move(messages)},
                        {"created", CountsJson(outcome.created)},
                        {"seconds", outcome.seconds}};
}

nlohmann::json ObjectJson(qvddapi::DDHandle handle, int depth, bool with_properties) {
  // Starting from the object's full path keeps every nested "path" absolute, not relative to the
  // object shown.
  std::vector<std::string> names = ObjectNames(handle);
  return ObjectJsonAt(handle, &names, depth, with_properties);
}

nlohmann::json CountsJson(const KindCounts& counts) {
  nlohmann::json j = nlohmann::json::object();
  for (const auto& [kind, count] : counts) j[kind] = count;
  return j;
}

std::string JsonText(const nlohmann::json& document, bool pretty) {
  // The indent is 2, or -1 for a single line. ensure_ascii false keeps UTF-8 as it is, and
  // `replace` puts U+FFFD in place of invalid bytes instead of throwing.
  return document.dump(pretty ? 2 : -1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace qvdd_cli
