// The machinery shared by the objects of the variable-description view:
// reference counting, QueryInterface over the interfaces an object
// implements, and the link to the dictionary object it stands for, checked
// on every call so that a view outliving its dictionary fails cleanly.
#pragma once

#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "fault.h"
#include "store.h"
#include "vardesc/qvvardesc.h"

namespace qvdd::view {

// The dictionary the object came from is gone (replaced or closed), or the
// object was deleted from it.
inline constexpr HRESULT kStale = static_cast<HRESULT>(0x80010108u);  // RPC_E_DISCONNECTED
// A property that exists but holds no text or number.
inline constexpr HRESULT kTypeMismatch = static_cast<HRESULT>(0x80020005u);  // DISP_E_TYPEMISMATCH
// A property, text or name that the object does not have.
inline constexpr HRESULT kNotFound = TYPE_E_ELEMENTNOTFOUND;

// A fault armed by a test for operation `op` ("IDDIFDataObjects::get_Item",
// see docs/com-view.md) on object `h`: the injected dictionary status s as
// the HRESULT 0x80040000 | s. S_OK when none is armed.
inline HRESULT InjectedFault(const char* op, DDHandle h) {
  const DDStatus status = FaultCheck(op, h);
  return status ? static_cast<HRESULT>(0x80040000u | status) : S_OK;
}

template <class I>
constexpr const IID& IidOf();
template <>
constexpr const IID& IidOf<IUnknown>() {
  return IID_IUnknown;
}
template <>
constexpr const IID& IidOf<IDDModule>() {
  return IID_IDDModule;
}
template <>
constexpr const IID& IidOf<IDDMemorySegment>() {
  return IID_IDDMemorySegment;
}
template <>
constexpr const IID& IidOf<IDDIFDataObjects>() {
  return IID_IDDIFDataObjects;
}
template <>
constexpr const IID& IidOf<IDDIFDataObject>() {
  return IID_IDDIFDataObject;
}
template <>
constexpr const IID& IidOf<IDDIFDataTextHolder>() {
  return IID_IDDIFDataTextHolder;
}
template <>
constexpr const IID& IidOf<IDDIFDataText>() {
  return IID_IDDIFDataText;
}
template <>
constexpr const IID& IidOf<IDDIFDataObjectGeneric>() {
  return IID_IDDIFDataObjectGeneric;
}
template <>
constexpr const IID& IidOf<IDDIFDataChildren>() {
  return IID_IDDIFDataChildren;
}
template <>
constexpr const IID& IidOf<IDDSourceBlobs>() {
  return IID_IDDSourceBlobs;
}
template <>
constexpr const IID& IidOf<IDDSourceBlob>() {
  return IID_IDDSourceBlob;
}

void CountCreated();
void CountDestroyed();

// A dictionary object as the view sees it: its handle in the dictionary that
// was current when the view object was made.
class ObjectLink {
 public:
  explicit ObjectLink(DDHandle handle);
  // The store holding the object, or null when that dictionary is no longer
  // current or the object no longer exists.
  const Store* Resolve() const;
  DDHandle handle() const { return handle_; }

 private:
  DDHandle handle_;
  std::uint64_t generation_;
};

// Runs `body`, turning an allocation failure into E_OUTOFMEMORY: nothing
// leaves a view object as an exception.
template <class F>
HRESULT Guarded(F&& body) {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_FAIL;
  }
}

// A reference-counted object implementing `First` and `Rest`.
template <class First, class... Rest>
class ViewObject : public First, public Rest... {
 public:
  explicit ViewObject(DDHandle handle) : link_(handle) { CountCreated(); }
  ViewObject(const ViewObject&) = delete;
  ViewObject& operator=(const ViewObject&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (iid == IID_IUnknown) {
      *object = static_cast<IUnknown*>(static_cast<First*>(this));
    } else if (!Find<First, Rest...>(iid, object)) {
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  virtual ~ViewObject() { CountDestroyed(); }
  const ObjectLink& link() const { return link_; }

 private:
  template <class I, class... More>
  bool Find(REFIID iid, void** object) {
    if (!std::is_same_v<I, IUnknown> && iid == IidOf<I>()) {
      *object = static_cast<I*>(this);
      return true;
    }
    if constexpr (sizeof...(More) > 0) return Find<More...>(iid, object);
    return false;
  }

  ObjectLink link_;
  ULONG refs_ = 1;
};

// Hands `object` (carrying its one reference) to the caller as `I`.
template <class I, class T>
HRESULT HandOut(T* object, I** out) {
  *out = static_cast<I*>(object);
  return S_OK;
}

// A fresh CoTaskMemAlloc copy of `text` as wide text.
HRESULT HandOutWide(std::string_view utf8, wchar_t** out);
// The value of property `name` (index 0) of `h` as text: a text as it is,
// numbers in decimal; kNotFound when missing, kTypeMismatch for other types.
HRESULT PropertyText(const Store& store, DDHandle h, std::string_view name, std::string* text);

// What the view shows of an object's children.
std::vector<DDHandle> IFDataObjectsOf(const Store& store, DDHandle owner);
std::vector<DDHandle> SectionsOf(const Store& store, DDHandle h);
std::vector<DDHandle> SourcesOf(const Store& store, DDHandle if_data);

// Factories (each object carries one reference).
IUnknown* NewOwnerView(const Store& store, DDHandle h);
IDDIFDataObjects* NewIFDataObjects(DDHandle owner, std::vector<DDHandle> items);
IDDIFDataObject* NewIFDataObject(DDHandle h);
IDDIFDataObjectGeneric* NewSection(DDHandle h);
IDDIFDataChildren* NewChildren(DDHandle owner, std::vector<DDHandle> items);
IDDSourceBlobs* NewSources(DDHandle owner, std::vector<DDHandle> items);

}  // namespace qvdd::view
