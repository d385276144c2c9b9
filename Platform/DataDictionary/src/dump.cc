// Tree dumps (text and JSON) and counts by kind.
#include <nlohmann/json.hpp>

#include <cstring>
#include <string>

#include "dictionary.h"
#include "qvddapi/qvddhostfast.h"
#include "qvddapi/qvddhost.h"

namespace qvddapi {

namespace {

// Indexed by the DDKind value. The static_assert below keeps the table as long as DDKind::Count,
// so a new kind needs its name added here in enum order.
constexpr const char* kKindNames[] = {"Root",
                                      "Container",
                                      "Application",
                                      "FileInfo",
                                      "Build",
                                      "SymbolGroup",
                                      "Symbol",
                                      "BaseTypes",
                                      "Subsystem",
                                      "Module",
                                      "TypedefGroup",
                                      "Typedef",
                                      "VariableGroup",
                                      "Variable",
                                      "ScalingGroup",
                                      "Scaling",
                                      "BlockGroup",
                                      "Block",
                                      "BlockVariable",
                                      "BlockRef",
                                      "VariableClassGroup",
                                      "VariableClass",
                                      "MemorySegment",
                                      "CalibrationMethod",
                                      "CalibrationHandle",
                                      "IFData",
                                      "Blob",
                                      "UserData",
                                      "RTOS",
                                      "Raster",
                                      "Annotation",
                                      "Info",
                                      "IFDataSection",
                                      "SourceBlob"};
static_assert(std::size(kKindNames) == static_cast<std::size_t>(DDKind::Count));

using qvdd::PType;

// Texts from imported files need not be UTF-8: replace what is not.
constexpr auto kReplace = nlohmann::json::error_handler_t::replace;

// A property value as JSON.
nlohmann::json ValueJson(const qvdd::Store& s, const qvdd::Prop& p) {
  // Each property type gets its own JSON shape. A handle becomes {"handle": n} so that it is told
  // apart from a plain integer, and bytes become an array of numbers 0..255.
  const qvdd::Value& v = p.value;
  switch (p.type) {
    case PType::Text:
      return std::string(s.Pooled(v.slot));
    case PType::Double:
      return v.d;
    case PType::Handle:
      return nlohmann::json{{"handle", static_cast<DDHandle>(v.i)}};
    case PType::Bytes: {
      const std::string_view b = s.Pooled(v.slot);
      return nlohmann::json{{"bytes", std::vector<std::uint8_t>(b.begin(), b.end())}};
    }
    case PType::TextList: {
      nlohmann::json list = nlohmann::json::array();
      const std::string_view b = s.Pooled(v.slot);
      // Each text ends at a zero byte. A trailing zero sets pos to the size and ends the loop, so
      // "a\0b\0" gives ["a","b"] with no empty last entry, and a last text without a zero runs to
      // the end of the bytes.
      for (std::size_t pos = 0; pos < b.size();) {
        std::size_t end = b.find('\0', pos);
        if (end == std::string_view::npos) end = b.size();
        list.push_back(std::string(b.substr(pos, end - pos)));
        pos = end + 1;
      }
      return list;
    }
    case PType::DoubleArray: {
      const std::string_view b = s.Pooled(v.slot);
      std::uint32_t r, c;
      // The layout is rows, cols and then the doubles row by row. For r=2 and c=3, element (1,2)
      // is read at byte 8+(1*3+2)*8=48.
      std::memcpy(&r, b.data(), 4);
      std::memcpy(&c, b.data() + 4, 4);
      nlohmann::json rows = nlohmann::json::array();
      for (std::uint32_t i = 0; i < r; ++i) {
        nlohmann::json row = nlohmann::json::array();
        for (std::uint32_t j = 0; j < c; ++j) {
          double d;
          std::memcpy(&d, b.data() + 8 + (std::size_t(i) * c + j) * 8, 8);
          row.push_back(d);
        }
        rows.push_back(row);
      }
      return rows;
    }
    default:
      // All remaining types are integers held in v.i.
      return v.i;
  }
}

// A property's name, with "[index]" for a value index other than 0.
std::string PropertyKey(const qvdd::Store& s, const qvdd::Prop& p) {
  std::string key = s.NameOf(p.name);
  // Index 0 gives the bare name; index 2 of "Foo" gives "Foo[2]".
  if (p.index) {
    key += '[';
    key += std::to_string(p.index);
    key += ']';
  }
  return key;
}

nlohmann::json ObjectJson(const qvdd::Store& s, DDHandle h) {
  const qvdd::Object& o = s.Get(h);
  // Recurses over the whole subtree below h. "properties" and "children" appear only when they are
  // non-empty.
  nlohmann::json j{{"handle", h}, {"kind", QvDDKindName(o.kind)}, {"name", std::string(o.name)}};
  if (!o.props.empty()) {
    nlohmann::json props = nlohmann::json::object();
    for (const qvdd::Prop& p : o.props) {
      // Two properties with the same name and index give the same key, and the later one replaces
      // the earlier one in the JSON object.
      props[PropertyKey(s, p)] = ValueJson(s, p);
    }
    j["properties"] = props;
  }
  if (!s.Children(h).empty()) {
    nlohmann::json children = nlohmann::json::array();
    for (DDHandle c : s.Children(h)) children.push_back(ObjectJson(s, c));
    j["children"] = children;
  }
  return j;
}

void ObjectText(const qvdd::Store& s, DDHandle h, int depth, std::string* out) {
  const qvdd::Object& o = s.Get(h);
  // The indent is two spaces per level. The root, whose name is empty, is printed as <root>.
  std::string indent(std::size_t(depth) * 2, ' ');
  *out += indent + (o.name.empty() ? std::string("<root>") : std::string(o.name)) + " [" +
          QvDDKindName(o.kind) + " #" + std::to_string(h) + "]\n";
  for (const qvdd::Prop& p : o.props) {
    *out += indent + "  . " + PropertyKey(s, p) + " = " +
            ValueJson(s, p).dump(-1, ' ', false, kReplace) + "\n";
  }
  for (DDHandle c : s.Children(h)) ObjectText(s, c, depth + 1, out);
}

}  // namespace

const char* QvDDKindName(DDKind kind) {
  auto k = static_cast<std::size_t>(kind);
  // A kind outside the table, such as Count itself, gives "?" instead of reading past the array.
  return k < std::size(kKindNames) ? kKindNames[k] : "?";
}

std::string QvDDDumpText(DDHandle root) {
  const qvdd::Store& s = qvdd::Current().store;
  std::string out;
  // A handle that is not alive gives an empty string, not an error.
  if (s.Alive(root)) ObjectText(s, root, 0, &out);
  return out;
}

std::string QvDDDumpJson(DDHandle root) {
  const qvdd::Store& s = qvdd::Current().store;
  // Pretty-printed with an indent of two spaces; a dead handle gives an empty string.
  return s.Alive(root) ? ObjectJson(s, root).dump(2, ' ', false, kReplace) : std::string();
}

std::map<std::string, std::uint64_t> QvDDCountsByKind() {
  // The store keeps the counts as objects come and go: no walk of the tree.
  const qvdd::Store& s = qvdd::Current().store;
  std::map<std::string, std::uint64_t> counts;
  // Only kinds with a nonzero count get an entry, so an empty store gives an empty map.
  for (std::size_t k = 0; k < std::size(kKindNames); ++k)
    if (std::uint64_t n = s.CountOf(static_cast<DDKind>(k))) counts[kKindNames[k]] = n;
  return counts;
}

std::uint64_t QvDDObjectCount() { return qvdd::Current().store.LiveCount(); }

}  // namespace qvddapi
