// The owners of IF_DATA in the view: modules and memory segments; any other
// object answers IUnknown only.
#include <string>

#include "view_object.h"

namespace qvdd::view {

namespace {

// Any other object: answers IUnknown only.
class PlainView final : public ViewObject<IUnknown> {
 public:
  using ViewObject::ViewObject;
};

// The shared body of both owners' get_IF_DATA: a snapshot list of the owner's IF_DATA children.
HRESULT IFDataOf(const ObjectLink& link, DDKind kind, const char* op,
                 IDDIFDataObjects** collection) {
  if (!collection) return E_POINTER;
  *collection = nullptr;
  const Store* store = link.Resolve();
  // A live handle whose kind no longer matches the view is treated as stale too.
  if (!store || store->Get(link.handle()).kind != kind) return kStale;
  // The fault is checked only after the link is known good.
  if (HRESULT hr = InjectedFault(op, link.handle())) return hr;
  return HandOut(NewIFDataObjects(link.handle(), IFDataObjectsOf(*store, link.handle())),
                 collection);
}

class ModuleView final : public ViewObject<IDDModule> {
 public:
  using ViewObject::ViewObject;
  HRESULT STDMETHODCALLTYPE get_IF_DATA(IDDIFDataObjects** collection) override {
    return Guarded(
        [&] { return IFDataOf(link(), DDKind::Module, "IDDModule::get_IF_DATA", collection); });
  }
};

class SegmentView final : public ViewObject<IDDMemorySegment> {
 public:
  using ViewObject::ViewObject;
  // Uses MemorySegmentName when it can be read as text, else the object's own name.
  HRESULT STDMETHODCALLTYPE get_Name(wchar_t** name) override {
    return Guarded([&]() -> HRESULT {
      if (!name) return E_POINTER;
      *name = nullptr;
      const Store* store = link().Resolve();
      if (!store) return kStale;
      if (HRESULT hr = InjectedFault("IDDMemorySegment::get_Name", link().handle())) return hr;
      std::string text;
      // Any PropertyText failure, missing or of another type, takes this fallback, so get_Name
      // fails only for staleness, faults or allocation.
      if (PropertyText(*store, link().handle(), "MemorySegmentName", &text) != S_OK)
        text = store->Get(link().handle()).name;
      return HandOutWide(text, name);
    });
  }
  HRESULT STDMETHODCALLTYPE get_IF_DATA(IDDIFDataObjects** collection) override {
    return Guarded([&] {
      return IFDataOf(link(), DDKind::MemorySegment, "IDDMemorySegment::get_IF_DATA", collection);
    });
  }
};

}  // namespace

// Returns the object with one reference. Casting through the First interface gives the same
// IUnknown pointer that QueryInterface(IID_IUnknown) returns.
IUnknown* NewOwnerView(const Store& store, DDHandle h) {
  switch (store.Get(h).kind) {
    case DDKind::Module:
      return static_cast<IDDModule*>(new ModuleView(h));
    case DDKind::MemorySegment:
      return static_cast<IDDMemorySegment*>(new SegmentView(h));
    default:
      // Any other kind gets an object that answers only IUnknown.
      return new PlainView(h);
  }
}

}  // namespace qvdd::view
