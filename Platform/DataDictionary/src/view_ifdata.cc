// IF_DATA objects in the view: their text, their sections (generic nodes with
// text properties and children) and their SOURCE entries.
#include <cstdlib>
#include <cstring>
#include <utility>

#include "view_object.h"
#include "qvwin32/text.h"
#include "qvwin32/wide_number.h"

namespace qvdd::view {

namespace {

// The IF_DATA text of `h`: its description when it has a non-empty one,
// else the text in chunk 0 of its blob's "Data" (up to the first zero byte).
bool IFDataText(const Store& store, DDHandle h, std::string* text) {
  // A description that exists but is empty does not count. For example, an object with Description
  // "" and blob text "abc" gives "abc".
  if (PropertyText(store, h, "Description", text) == S_OK && !text->empty()) return true;
  const DDHandle blob = store.FindChild(h, "Blob");
  const std::uint32_t data = store.LookupName("Data");
  // Without a blob child, or when the name "Data" was never stored (LookupName gives UINT32_MAX,
  // as PropertyText also checks), there is no fallback text.
  if (blob == qvddapi::kDDNoHandle || data == UINT32_MAX) return false;
  const Prop* prop = store.FindProp(blob, data, 0);
  // Only index 0 of "Data" is read, and only as bytes or text; any other type leaves the object
  // without text.
  if (!prop || (prop->type != PType::Bytes && prop->type != PType::Text)) return false;
  // The value is cut at its first zero byte. With none, find gives npos and substr keeps it all;
  // "ab\0cd" gives "ab".
  const std::string_view bytes = store.Pooled(prop->value.slot);
  *text = bytes.substr(0, bytes.find('\0'));
  // A blob whose data starts with a zero byte also counts as no text.
  return !text->empty();
}

// The store of a live view, or kStale; then a fault a test armed for `op`.
HRESULT Enter(const ObjectLink& link, const char* op, const Store** store) {
  *store = link.Resolve();
  // kStale is checked before the armed fault, so a view whose dictionary is gone never reports an
  // injected fault.
  if (!*store) return kStale;
  return InjectedFault(op, link.handle());
}

// IDDIFDataObjectGeneric over one object; the IF_DATA object, sections and
// SOURCE entries share it.
template <class First, class... Rest>
class GenericNode : public ViewObject<First, Rest...> {
 public:
  using ViewObject<First, Rest...>::ViewObject;
  using ViewObject<First, Rest...>::link;

  HRESULT STDMETHODCALLTYPE get_Name(wchar_t** name) override {
    return Guarded([&]() -> HRESULT {
      // Every later failure leaves the out-parameter null, because it is cleared here; HandOutWide
      // clears it again itself.
      if (!name) return E_POINTER;
      *name = nullptr;
      const Store* store = nullptr;
      if (HRESULT hr = Enter(link(), "IDDIFDataObjectGeneric::get_Name", &store)) return hr;
      const Object& object = store->Get(link().handle());
      // Sections and SOURCE entries give their object name; only an IF_DATA object looks up
      // ContentType, failing with PropertyText's code when it is missing.
      if (object.kind != DDKind::IFData) return HandOutWide(object.name, name);
      std::string content_type;  // an IF_DATA object is named by its content type
      if (HRESULT hr = PropertyText(*store, link().handle(), "ContentType", &content_type))
        return hr;
      return HandOutWide(content_type, name);
    });
  }
  HRESULT STDMETHODCALLTYPE GetPropertyValue(const wchar_t* name, wchar_t** value) override {
    return Guarded([&]() -> HRESULT {
      if (!value) return E_POINTER;
      *value = nullptr;
      // The name is checked after clearing value, so a null name still leaves *value null.
      if (!name) return E_INVALIDARG;
      const Store* store = nullptr;
      if (HRESULT hr = Enter(link(), "IDDIFDataObjectGeneric::GetPropertyValue", &store)) return hr;
      std::string text;
      // The wide name is narrowed for the store lookup; number properties come back as decimal
      // text.
      if (HRESULT hr = PropertyText(*store, link().handle(), QvNarrow(name), &text)) return hr;
      return HandOutWide(text, value);
    });
  }
  HRESULT STDMETHODCALLTYPE get_Children(IDDIFDataChildren** children) override {
    return Guarded([&]() -> HRESULT {
      if (!children) return E_POINTER;
      *children = nullptr;
      const Store* store = nullptr;
      if (HRESULT hr = Enter(link(), "IDDIFDataObjectGeneric::get_Children", &store)) return hr;
      // The list is a snapshot of SectionsOf taken now, which for an IF_DATA object leaves out its
      // blob and SOURCE entries; later changes are seen only as kStale items.
      return HandOut(NewChildren(link().handle(), SectionsOf(*store, link().handle())), children);
    });
  }
};

// The IF_DATA text as a narrow, zero-terminated CoTaskMemAlloc block, with a length that excludes
// the terminator.
class TextView final : public ViewObject<IDDIFDataText> {
 public:
  using ViewObject::ViewObject;
  HRESULT STDMETHODCALLTYPE GetData(LONG* length, char** text) override {
    return Guarded([&]() -> HRESULT {
      if (!length || !text) return E_POINTER;
      *length = 0;
      *text = nullptr;
      const Store* store = nullptr;
      if (HRESULT hr = Enter(link(), "IDDIFDataText::GetData", &store)) return hr;
      std::string value;
      // The text is worked out again on each call, so it reflects the store now, not when the view
      // was made.
      if (!IFDataText(*store, link().handle(), &value)) return kNotFound;
      // This bound keeps the size within what the cast to LONG below preserves, so size + 1 cannot
      // wrap.
      if (value.size() > 0x7FFFFFFEu) return E_OUTOFMEMORY;
      auto* block = static_cast<char*>(CoTaskMemAlloc(value.size() + 1));
      if (!block) return E_OUTOFMEMORY;
      // Copies size + 1 bytes so the zero from c_str comes along; "abc" copies 4 bytes and reports
      // length 3.
      std::memcpy(block, value.c_str(), value.size() + 1);
      *length = static_cast<LONG>(value.size());
      *text = block;
      return S_OK;
    });
  }
};

// A holder of exactly one text, at index 0, for the same IF_DATA handle.
class TextHolderView final : public ViewObject<IDDIFDataTextHolder> {
 public:
  using ViewObject::ViewObject;
  HRESULT STDMETHODCALLTYPE get_Item(LONG index, IDDIFDataText** text) override {
    return Guarded([&]() -> HRESULT {
      if (!text) return E_POINTER;
      *text = nullptr;
      const Store* store = nullptr;
      if (HRESULT hr = Enter(link(), "IDDIFDataTextHolder::get_Item", &store)) return hr;
      // The store is checked first, so a stale holder gives kStale even for a bad index.
      if (index != 0) return E_INVALIDARG;
      std::string value;
      if (!IFDataText(*store, link().handle(), &value)) return kNotFound;  // structured
      // The TextView reads the text again in GetData, so it can still fail there if the store
      // changed in between.
      return HandOut(new TextView(link().handle()), text);
    });
  }
};

// The IF_DATA object adds its text holder and its SOURCE list to the generic node's name,
// properties and sections.
class IFDataObjectView final : public GenericNode<IDDIFDataObject, IDDIFDataObjectGeneric> {
 public:
  using GenericNode::GenericNode;
  HRESULT STDMETHODCALLTYPE get_TextHolder(IDDIFDataTextHolder** holder) override {
    return Guarded([&]() -> HRESULT {
      if (!holder) return E_POINTER;
      *holder = nullptr;
      const Store* store = nullptr;
      if (HRESULT hr = Enter(link(), "IDDIFDataObject::get_TextHolder", &store)) return hr;
      // No text check here: an object without text gets a holder whose get_Item gives kNotFound.
      return HandOut(new TextHolderView(link().handle()), holder);
    });
  }
  HRESULT STDMETHODCALLTYPE get_Sources(IDDSourceBlobs** sources) override {
    return Guarded([&]() -> HRESULT {
      if (!sources) return E_POINTER;
      *sources = nullptr;
      const Store* store = nullptr;
      if (HRESULT hr = Enter(link(), "IDDIFDataObject::get_Sources", &store)) return hr;
      // SourcesOf keeps the non-blob children named SOURCE…, exactly those SectionsOf drops, so no
      // child is both a section and a source.
      return HandOut(NewSources(link().handle(), SourcesOf(*store, link().handle())), sources);
    });
  }
};

// A section is a plain generic node: its name, its properties and its children, all of which are
// sections.
class SectionView final : public GenericNode<IDDIFDataObjectGeneric> {
 public:
  using GenericNode::GenericNode;
};

// A number property of a SOURCE entry: stored as a number, or as a text that
// is a number as a whole.
HRESULT NumberProperty(const Store& store, DDHandle h, const char* name, double* value) {
  std::string text;
  if (HRESULT hr = PropertyText(store, h, name, &text)) return hr;
  char* end = nullptr;
  *value = std::strtod(text.c_str(), &end);
  // Succeeds only when strtod used at least one character and reached the end: "2.5" gives 2.5,
  // while "2.5x" and "" give kTypeMismatch. PropertyText's decimal and %.17g output of stored
  // numbers parses back whole.
  return end != text.c_str() && *end == '\0' ? S_OK : kTypeMismatch;
}

// A SOURCE entry is a generic node, plus Rate and ScalingUnit read through NumberProperty.
class SourceView final : public GenericNode<IDDSourceBlob, IDDIFDataObjectGeneric> {
 public:
  using GenericNode::GenericNode;
  HRESULT STDMETHODCALLTYPE get_Rate(double* rate) override {
    return Guarded([&]() -> HRESULT {
      if (!rate) return E_POINTER;
      *rate = 0;
      const Store* store = nullptr;
      if (HRESULT hr = Enter(link(), "IDDSourceBlob::get_Rate", &store)) return hr;
      return NumberProperty(*store, link().handle(), "Rate", rate);
    });
  }
  HRESULT STDMETHODCALLTYPE get_ScalingUnit(LONG* code) override {
    return Guarded([&]() -> HRESULT {
      if (!code) return E_POINTER;
      *code = 0;
      const Store* store = nullptr;
      if (HRESULT hr = Enter(link(), "IDDSourceBlob::get_ScalingUnit", &store)) return hr;
      double value = 0;
      // Parsing as a double first accepts both a stored integer and numeric text before narrowing
      // to LONG.
      if (HRESULT hr = NumberProperty(*store, link().handle(), "ScalingUnit", &value)) return hr;
      *code = QvDoubleToInt32(value);
      return S_OK;
    });
  }
};

// A list of one owner's objects as it was when fetched (each item is checked
// again when fetched); `Make` makes the view of an item.
template <class Interface, class Item, Item* (*Make)(DDHandle)>
class ListView final : public ViewObject<Interface> {
 public:
  // `item_op`, `count_op`: the operations' names for fault injection.
  ListView(DDHandle owner, std::vector<DDHandle> items, const char* item_op, const char* count_op)
      : ViewObject<Interface>(owner),
        items_(std::move(items)),
        item_op_(item_op),
        count_op_(count_op) {}
  HRESULT STDMETHODCALLTYPE get_Item(LONG index, Item** item) override {
    return Guarded([&]() -> HRESULT {
      if (!item) return E_POINTER;
      *item = nullptr;
      const Store* store = this->link().Resolve();
      if (!store) return kStale;
      // Negative indexes are rejected before the size_t cast, which would turn -1 into a huge
      // index.
      if (index < 0 || static_cast<std::size_t>(index) >= items_.size()) return E_INVALIDARG;
      const DDHandle h = items_[static_cast<std::size_t>(index)];
      // The handle was captured when the list was made; a deleted item gives kStale while the rest
      // stay reachable.
      if (!store->Alive(h)) return kStale;
      // The fault is keyed to the item's handle, not the owner's, so a test can fail one item.
      if (HRESULT hr = InjectedFault(item_op_, h)) return hr;
      *item = Make(h);
      return S_OK;
    });
  }
  HRESULT STDMETHODCALLTYPE get_Count(LONG* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    if (!this->link().Resolve()) return kStale;
    // The count's fault is keyed to the owner's handle.
    if (HRESULT hr = InjectedFault(count_op_, this->link().handle())) return hr;
    *count = static_cast<LONG>(items_.size());
    return S_OK;
  }

 private:
  // Handles captured at construction; never refreshed.
  std::vector<DDHandle> items_;
  // Kept as pointers: every caller below passes a string literal.
  const char* item_op_;
  const char* count_op_;
};

// Serves only as the Make of the SOURCE list below.
IDDSourceBlob* NewSource(DDHandle h) { return new SourceView(h); }

}  // namespace

IDDIFDataObject* NewIFDataObject(DDHandle h) { return new IFDataObjectView(h); }

IDDIFDataObjectGeneric* NewSection(DDHandle h) { return new SectionView(h); }

// Each list below has its own operation names, so tests can fail one kind of list alone.
IDDIFDataObjects* NewIFDataObjects(DDHandle owner, std::vector<DDHandle> items) {
  return new ListView<IDDIFDataObjects, IDDIFDataObject, NewIFDataObject>(
      owner, std::move(items), "IDDIFDataObjects::get_Item", "IDDIFDataObjects::get_Count");
}

IDDIFDataChildren* NewChildren(DDHandle owner, std::vector<DDHandle> items) {
  return new ListView<IDDIFDataChildren, IDDIFDataObjectGeneric, NewSection>(
      owner, std::move(items), "IDDIFDataChildren::get_Item", "IDDIFDataChildren::get_Count");
}

IDDSourceBlobs* NewSources(DDHandle owner, std::vector<DDHandle> items) {
  return new ListView<IDDSourceBlobs, IDDSourceBlob, NewSource>(
      owner, std::move(items), "IDDSourceBlobs::get_Item", "IDDSourceBlobs::get_Count");
}

}  // namespace qvdd::view
