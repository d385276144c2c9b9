// Reading objects and properties of the current dictionary.
#include "dictionary_view.h"

#include "object_path.h"
#include "qvddapi/qvddapi.h"
#include "qvddapi/qvddhost.h"

namespace qvdd_cli {

using qvddapi::DDHandle;
using qvddapi::DDStatus;
using qvddapi::QVCDDObject;

namespace {

// Frees a text of the API heap when it goes out of scope.
struct HeapText {
  char* text = nullptr;
  // Frees on scope exit whatever the API returned, including a null text.
  ~HeapText() { qvddapi::DDAPIHeapFree(text); }
};

// Reads the value of (name, index) whatever its type. DD_ERR_NOT_FOUND when
// the index holds nothing.
DDStatus ReadAnyValue(const QVCDDObject& object, const char* name, std::uint32_t index,
                      nlohmann::json* out) {
  DDStatus st;
  {
    HeapText text;
    // Any status other than a type mismatch, whether success, not found or another error, ends the
    // search; only a value that is not text goes on to the readers below.
    if ((st = object.ReadStringFromDDK(name, &text.text, index)) != qvddapi::DD_ERR_TYPE_MISMATCH) {
      if (st == qvddapi::DD_OK) *out = text.text ? text.text : "";
      return st;
    }
  }
  // The first reader that succeeds decides the JSON form, so a value readable both as int32 and as
  // uint32 appears as int32.
  std::int32_t i32;
  if (object.ReadInt32ScalarFromDDK(name, &i32, index) == qvddapi::DD_OK) {
    *out = i32;
    return qvddapi::DD_OK;
  }
  std::uint32_t u32;
  if (object.ReadUInt32ScalarFromDDK(name, &u32, index) == qvddapi::DD_OK) {
    *out = u32;
    return qvddapi::DD_OK;
  }
  std::int8_t i8;
  if (object.ReadInt8ScalarFromDDK(name, &i8, index) == qvddapi::DD_OK) {
    *out = i8;
    return qvddapi::DD_OK;
  }
  double d;
  if (object.ReadDoubleScalarFromDDK(name, &d, index) == qvddapi::DD_OK) {
    *out = d;
    return qvddapi::DD_OK;
  }
  DDHandle h;
  if (object.ReadDDHandleFromDDK(name, &h, index) == qvddapi::DD_OK) {
    *out = nlohmann::json{{"handle", h}};
    return qvddapi::DD_OK;
  }
  std::uint8_t* bytes = nullptr;
  std::uint32_t count = 0;
  if (object.ReadUInt8VectorFromDDK(name, &bytes, &count, index) == qvddapi::DD_OK) {
    *out = nlohmann::json{{"bytes", std::vector<std::uint8_t>(bytes, bytes + count)}};
    qvddapi::DDAPIHeapFree(bytes);
    return qvddapi::DD_OK;
  }
  qvddapi::QVCListOfCharBuffers* list = nullptr;
  if (object.ReadStringListFromDDK(name, &list, index) == qvddapi::DD_OK) {
    *out = nlohmann::json::array();
    // The list is walked through GetNext and then deleted as a whole.
    for (const auto* n = list; n; n = n->GetNext()) out->push_back(n->GetText());
    delete list;
    return qvddapi::DD_OK;
  }
  double* values = nullptr;
  std::uint32_t rows = 0, cols = 0;
  if (object.ReadDoubleArrayFromDDK(name, &values, &rows, &cols, index) == qvddapi::DD_OK) {
    *out = nlohmann::json::array();
    for (std::uint32_t r = 0; r < rows; ++r) {
      nlohmann::json row = nlohmann::json::array();
      // The values are row-major: in a 2 x 3 array, row 1 column 2 is values[1 * 3 + 2] =
      // values[5], and the size_t cast keeps the product from overflowing 32 bits.
      for (std::uint32_t c = 0; c < cols; ++c) row.push_back(values[std::size_t(r) * cols + c]);
      out->push_back(std::move(row));
    }
    qvddapi::DDAPIHeapFree(values);
    return qvddapi::DD_OK;
  }
  // Also returned when every reader failed for another reason.
  return qvddapi::DD_ERR_NOT_FOUND;
}

}  // namespace

DDHandle ResolveObject(const std::vector<std::string>& names, std::string* error) {
  // An empty `names` resolves to the root; each name is looked up only among the children of the
  // object reached so far.
  QVCDDObject object(qvddapi::kDDRootHandle);
  std::vector<std::string> walked;
  for (const std::string& name : names) {
    QVCDDObject child = object.GetChildByPath(name.c_str(), 1);
    if (!child.IsValid()) {
      *error = "no object \"" + EscapePathName(name) + "\" in " +
               (walked.empty() ? std::string("the root") : "\"" + FormatObjectPath(walked) + "\"");
      return qvddapi::kDDNoHandle;
    }
    walked.push_back(name);
    object = child;
  }
  return object.GetHandle();
}

std::string ObjectName(DDHandle handle) {
  HeapText name;
  // Empty when the API fails or gives no name.
  if (QVCDDObject(handle).GetName(&name.text) != qvddapi::DD_OK || !name.text) return {};
  return name.text;
}

std::string ObjectKindName(DDHandle handle) {
  return qvddapi::QvDDKindName(QVCDDObject(handle).GetKind());
}

std::vector<std::string> ObjectNames(DDHandle handle) {
  std::vector<std::string> names;
  // Walks up through the parents, putting each name at the front, and stops at the root or at an
  // invalid object, so the root gives an empty list.
  for (QVCDDObject o(handle); o.IsValid() && o.GetHandle() != qvddapi::kDDRootHandle;
       o = o.GetParent())
    names.insert(names.begin(), ObjectName(o.GetHandle()));
  return names;
}

std::vector<DDHandle> ObjectChildren(DDHandle handle) {
  QVCDDObject object(handle);
  std::vector<DDHandle> children;
  // The children are taken by index up to the count read once at the start.
  const std::uint32_t count = object.GetNumOfChildren();
  children.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) children.push_back(object.GetChildbyIdx(i).GetHandle());
  return children;
}

std::vector<PropertyValues> ObjectProperties(DDHandle handle) {
  QVCDDObject object(handle);
  std::vector<PropertyValues> properties;
  qvddapi::QVCListOfCharBuffers* names = nullptr;
  // When the property names cannot be listed, the object shows no properties.
  if (object.GetListOfPropertyNames(&names) != qvddapi::DD_OK) return properties;
  for (const auto* n = names; n; n = n->GetNext()) {
    PropertyValues property{n->GetText(), {}};
    nlohmann::json value;
    // Indexes are read from 0 until the first one that fails, so any values after a gap are not
    // shown; `value` is moved out and then overwritten by the next read.
    for (std::uint32_t index = 0;
         ReadAnyValue(object, property.name.c_str(), index, &value) == qvddapi::DD_OK; ++index)
      property.values.emplace_back(index, std::move(value));
    properties.push_back(std::move(property));
  }
  delete names;
  return properties;
}

nlohmann::json PropertyJson(const PropertyValues& property) {
  // Values that start above index 0 still become a list, without their indexes, and no values give
  // [].
  if (property.values.size() == 1 && property.values[0].first == 0)
    return property.values[0].second;
  nlohmann::json list = nlohmann::json::array();
  for (const auto& [index, value] : property.values) list.push_back(value);
  return list;
}

}  // namespace qvdd_cli
