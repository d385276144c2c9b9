// Text output for people.
#include "text_format.h"

#include <cstdio>

#include "dictionary_view.h"
#include "object_path.h"

namespace qvdd_cli {

namespace {

constexpr std::size_t kBytesShown = 16;
// Longest value text on a line of `tree --props` (`show` prints it whole).
constexpr std::size_t kTreeValueWidth = 100;

// `text` cut to `width` bytes (never inside a UTF-8 sequence) with "...".
std::string Shortened(std::string text, std::size_t width) {
  // `text[end]` is the first byte to be dropped. The loop steps back while that byte is a UTF-8
  // continuation byte (10xxxxxx). For example, "abcdé" cut to 5 gives "abcd...". The "..." makes
  // the result up to 3 bytes longer than `width`.
  if (text.size() <= width) return text;
  std::size_t end = width;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
  return text + "...";
}

std::string Padded(std::string text, std::size_t width) {
  // Text at least `width` long is returned as it is, never cut.
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// DDMsgInfo and any unknown type are shown in green.
const char* TypeColour(qvddapi::DDMsgType type) {
  switch (type) {
    case qvddapi::DDMsgError:
      return sgr::kRed;
    case qvddapi::DDMsgWarning:
      return sgr::kYellow;
    case qvddapi::DDMsgDetail:
      return sgr::kDim;
    default:
      return sgr::kGreen;
  }
}

std::string BytesText(const nlohmann::json& bytes) {
  // For example, bytes [1, 2, 255] give "<3 bytes 01 02 ff>". With 20 bytes, only the first 16 are
  // shown, followed by " ...".
  std::string out = "<" + std::to_string(bytes.size()) + " bytes";
  char hex[4];
  for (std::size_t i = 0; i < bytes.size() && i < kBytesShown; ++i) {
    std::snprintf(hex, sizeof hex, " %02x", bytes[i].get<unsigned>());
    out += hex;
  }
  if (bytes.size() > kBytesShown) out += " ...";
  return out + ">";
}

std::string ObjectHeading(qvddapi::DDHandle handle, const std::string& name, const Style& style) {
  // An empty name (the root) is shown as "<root>". The name is bold, and the kind and handle
  // number are cyan.
  return style.Paint(name.empty() ? "<root>" : name, sgr::kBold) + "  " +
         style.Paint(ObjectKindName(handle) + " #" + std::to_string(handle), sgr::kCyan);
}

// The properties of `handle`, one value a line; value texts longer than
// `width` bytes are shortened.
void PropertyLines(qvddapi::DDHandle handle, const std::string& indent, std::size_t width,
                   const Style& style, std::string* out) {
  for (const PropertyValues& p : ObjectProperties(handle)) {
    // A property whose only value has index 0 is printed by its bare name; otherwise each value
    // gets "name[index]".
    const bool single = p.values.size() == 1 && p.values[0].first == 0;
    for (const auto& [index, value] : p.values) {
      std::string key = single ? p.name : p.name + "[" + std::to_string(index) + "]";
      *out += indent + ". " + style.Paint(key, sgr::kYellow) + " = " +
              Shortened(ValueText(value), width) + "\n";
    }
  }
}

void TreeLines(qvddapi::DDHandle handle, const std::string& name, int level, int depth,
               bool with_properties, const Style& style, std::string* out) {
  const std::string indent(std::size_t(level) * 2, ' ');
  *out += indent + ObjectHeading(handle, name, style) + "\n";
  if (with_properties) PropertyLines(handle, indent + "  ", kTreeValueWidth, style, out);
  // A negative depth means no limit. Depth 0 prints only the start object, and depth 1 adds its
  // children.
  if (depth >= 0 && level >= depth) return;
  for (qvddapi::DDHandle child : ObjectChildren(handle))
    TreeLines(child, ObjectName(child), level + 1, depth, with_properties, style, out);
}

}  // namespace

std::string MessageTypeName(qvddapi::DDMsgType type) {
  switch (type) {
    case qvddapi::DDMsgInfo:
      return "info";
    case qvddapi::DDMsgError:
      return "error";
    case qvddapi::DDMsgDetail:
      return "detail";
    case qvddapi::DDMsgWarning:
      return "warning";
  }
  // Values outside the four known types fall through to "type N".
  return "type " + std::to_string(static_cast<int>(type));
}

std::string MessageLine(const RunMessage& m, const Style& style) {
  // The type is padded to 7 characters (the length of "warning") before painting, so the colour
  // codes do not shift the columns. For example, an error numbered 1234 gives "error    1234
  // text".
  return style.Paint(Padded(MessageTypeName(m.entry.type), 7), TypeColour(m.entry.type)) + "  " +
         Padded(std::to_string(m.entry.number), 5) + " " + m.text;
}

std::string CountsInline(const KindCounts& counts) {
  std::string out;
  for (const auto& [kind, count] : counts)
    out += (out.empty() ? "" : ", ") + std::to_string(count) + " " + kind;
  return out.empty() ? "nothing" : out;
}

std::string ImportSummary(const ImportOutcome& outcome, const Style& style) {
  std::string verdict;
  // A result of 1 reads as imported and 2 as imported with warnings; any other value reads as
  // failed.
  if (outcome.result == 1)
    verdict = style.Paint("imported", sgr::kGreen);
  else if (outcome.result == 2)
    verdict = style.Paint("imported with warnings", sgr::kYellow);
  else
    verdict = style.Paint("failed", sgr::kRed);
  std::uint64_t total = 0;
  for (const auto& [kind, count] : outcome.created) total += count;
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.3f s", outcome.seconds);
  return style.Paint(outcome.file, sgr::kBold) + ": " + verdict + " (result " +
         std::to_string(outcome.result) + ") in " + seconds + "\n  created " +
         std::to_string(total) + " objects: " + CountsInline(outcome.created) + "\n";
}

std::string ValueText(const nlohmann::json& value) {
  // A handle object gives "#<handle> <path>", "#none" for kDDNoHandle, or "(no such object)" when
  // the kind name is "?". A "bytes" object goes through BytesText, and anything else is compact
  // JSON.
  if (value.is_object() && value.contains("handle")) {
    const auto handle = value["handle"].get<qvddapi::DDHandle>();
    if (handle == qvddapi::kDDNoHandle) return "#none";
    const std::string path = ObjectKindName(handle) == "?" ? std::string("(no such object)")
                                                           : FormatObjectPath(ObjectNames(handle));
    return "#" + std::to_string(handle) + " " + (path.empty() ? "<root>" : path);
  }
  if (value.is_object() && value.contains("bytes")) return BytesText(value["bytes"]);
  // `ensure_ascii` is false, so non-ASCII text is kept. Invalid UTF-8 is replaced with U+FFFD
  // instead of making dump throw.
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string TreeText(qvddapi::DDHandle handle, int depth, bool with_properties,
                     const Style& style) {
  std::string out;
  TreeLines(handle, ObjectName(handle), 0, depth, with_properties, style, &out);
  return out;
}

std::string ShowText(qvddapi::DDHandle handle, const Style& style) {
  const std::string path = FormatObjectPath(ObjectNames(handle));
  std::string out = "path:     " + (path.empty() ? std::string("(root)") : path) + "\n";
  out += "name:     " + style.Paint(ObjectName(handle), sgr::kBold) + "\n";
  out += "kind:     " + style.Paint(ObjectKindName(handle), sgr::kCyan) + "\n";
  out += "handle:   " + std::to_string(handle) + "\n";
  out += "properties:\n";
  std::string properties;
  // A width of npos means that `show` never shortens a value.
  PropertyLines(handle, "  ", std::string::npos, style, &properties);
  out += properties.empty() ? "  (none)\n" : properties;
  const std::vector<qvddapi::DDHandle> children = ObjectChildren(handle);
  out += "children (" + std::to_string(children.size()) + "):\n";
  for (qvddapi::DDHandle child : children)
    out += "  " + ObjectName(child) + "  " +
           style.Paint(ObjectKindName(child) + " #" + std::to_string(child), sgr::kCyan) + "\n";
  return out;
}

std::string CountsTable(const KindCounts& counts, const Style& style) {
  std::size_t width = 5;
  std::uint64_t total = 0;
  for (const auto& [kind, count] : counts) {
    // The width is at least 5 so that "total" fits; the columns line up with the longest kind
    // name.
    width = std::max(width, kind.size());
    total += count;
  }
  std::string out;
  for (const auto& [kind, count] : counts)
    out += Padded(kind, width) + "  " + std::to_string(count) + "\n";
  // "total" is padded before painting, so its bold codes do not shift the count's column.
  out += style.Paint(Padded("total", width), sgr::kBold) + "  " + std::to_string(total) + "\n";
  return out;
}

}  // namespace qvdd_cli
