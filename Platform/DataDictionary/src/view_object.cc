/*
 * Support shared by the view objects: a count of view objects not yet released, reported by
 * QvDDLiveViewObjects; links that resolve a handle only in the dictionary generation they were
 * made in; property values as text and as CoTaskMemAlloc wide strings; and the filters deciding
 * which children appear as IF_DATA objects, sections or SOURCE entries. QvDDGetVarDescObject makes
 * the first view object for a handle, after which the others are reached through it.
 */
#include "view_object.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "dictionary.h"
#include "qvddapi/qvddview.h"
#include "qvwin32/text.h"

namespace qvdd::view {

namespace {
// Raised by each ViewObject constructor and lowered by its destructor.
std::atomic<std::uint32_t> g_live{0};

bool StartsWith(std::string_view text, std::string_view prefix) {
  // substr clamps to the text, so a text shorter than the prefix, such as "SRC" against "SOURCE",
  // just compares unequal.
  return text.substr(0, prefix.size()) == prefix;
}
}  // namespace

void CountCreated() { ++g_live; }
void CountDestroyed() { --g_live; }

ObjectLink::ObjectLink(DDHandle handle) : handle_(handle), generation_(CurrentGeneration()) {}

const Store* ObjectLink::Resolve() const {
  Dictionary* dict = CurrentIfAny();
  // Any generation change makes the link stale even if the handle is alive, since that handle may
  // now name another object.
  if (!dict || CurrentGeneration() != generation_) return nullptr;
  return dict->store.Alive(handle_) ? &dict->store : nullptr;
}

HRESULT HandOutWide(std::string_view utf8, wchar_t** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  const std::wstring wide = QvWiden(utf8);
  // One extra wchar_t for the terminator, which the copy of c_str brings along.
  auto* block = static_cast<wchar_t*>(CoTaskMemAlloc((wide.size() + 1) * sizeof(wchar_t)));
  if (!block) return E_OUTOFMEMORY;
  std::memcpy(block, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
  *out = block;
  return S_OK;
}

HRESULT PropertyText(const Store& store, DDHandle h, std::string_view name, std::string* text) {
  const std::uint32_t id = store.LookupName(name);
  // Only index 0 of a property is read; a name never stored gives kNotFound without a search.
  const Prop* prop = id == UINT32_MAX ? nullptr : store.FindProp(h, id, 0);
  if (!prop) return kNotFound;
  char number[40];
  switch (prop->type) {
    case PType::Text:
      *text = store.Pooled(prop->value.slot);
      return S_OK;
    case PType::Int8:
    case PType::Int32:
    case PType::UInt32:
    case PType::Handle:
      // Widening to long long lets one format cover every integer type listed, handles included.
      std::snprintf(number, sizeof number, "%lld", static_cast<long long>(prop->value.i));
      *text = number;
      return S_OK;
    case PType::Double:
      // %.17g writes enough digits for the double to read back unchanged, e.g. 0.1 becomes
      // 0.10000000000000001.
      std::snprintf(number, sizeof number, "%.17g", prop->value.d);
      *text = number;
      return S_OK;
    default:
      return kTypeMismatch;
  }
}

std::vector<DDHandle> IFDataObjectsOf(const Store& store, DDHandle owner) {
  std::vector<DDHandle> items;
  for (DDHandle child : store.Children(owner))
    if (store.Get(child).kind == DDKind::IFData) items.push_back(child);
  return items;
}

// An IF_DATA object's sections are its children except its blob and its
// SOURCE entries; below that, every child is a section.
std::vector<DDHandle> SectionsOf(const Store& store, DDHandle h) {
  const Object& object = store.Get(h);
  // Below an IF_DATA object, every child is a section; there is no blob or SOURCE filtering.
  if (object.kind != DDKind::IFData) {
    const HandleList& children = store.Children(h);
    return std::vector<DDHandle>(children.begin(), children.end());
  }
  std::vector<DDHandle> items;
  for (DDHandle child : store.Children(h)) {
    const Object& c = store.Get(child);
    // Blobs and any child whose name starts with SOURCE are dropped.
    if (c.kind == DDKind::Blob || StartsWith(c.name, "SOURCE")) continue;
    items.push_back(child);
  }
  return items;
}

std::vector<DDHandle> SourcesOf(const Store& store, DDHandle if_data) {
  std::vector<DDHandle> items;
  for (DDHandle child : store.Children(if_data)) {
    const Object& c = store.Get(child);
    if (c.kind != DDKind::Blob && StartsWith(c.name, "SOURCE")) items.push_back(child);
  }
  return items;
}

}  // namespace qvdd::view

namespace qvddapi {

DDStatus QvDDGetVarDescObject(DDHandle handle, IUnknown** object) {
  if (!object) return DD_ERR_INVALID_ARGUMENT;
  *object = nullptr;
  const qvdd::Store& store = qvdd::Current().store;
  // A dead handle is rejected before any view object is made.
  if (!store.Alive(handle)) return DD_ERR_INVALID_HANDLE;
  try {
    *object = qvdd::view::NewOwnerView(store, handle);
  } catch (const std::bad_alloc&) {
    return DD_ERR_OUT_OF_MEMORY;
  }
  return DD_OK;
}

// The number of view objects created and not yet destroyed.
std::uint32_t QvDDLiveViewObjects() { return qvdd::view::g_live.load(); }

}  // namespace qvddapi
