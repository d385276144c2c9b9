// QVCIFDataAccessHelper::FindIFDataObject: the lookup of one IF_DATA object
// of a module or memory segment through the variable-description view.
#include <cwchar>

#include "errormodule/qverrormodule.h"
#include "ifdataaccess/ifdata_access_helper.h"

namespace {

constexpr wchar_t kInvalidPointer[] = L".(Details: Invalid pointer for '%s%s')";
constexpr wchar_t kNoIFData[] = L".(Details: The '%s' contains no IF_DATA)";
constexpr wchar_t kNoSuchIFData[] = L".(Details: The '%s' contains no '%s' IF_DATA)";
constexpr wchar_t kWalkFailed[] =
    L".(Details: Exception while processing IF_DATA collection for '%s')";

// The owner's IF_DATA collection; `owner` and `failure` say whose it is.
// A failure to fetch the collection of a module or segment throws.
QvComPtr<IDDIFDataObjects> OwnerCollection(IUnknown* object, std::wstring& owner, long& failure) {
  QvComPtr<IDDIFDataObjects> list;
  QvComPtr<IDDModule> module;
  if (SUCCEEDED(object->QueryInterface(IID_IDDModule, module.PutVoid())) && module) {
    owner = L"MODULE";
    failure = QVCIFDataAccessHelper::kNoUsableObject;
    (void)QvThrowIfFailed(module->get_IF_DATA(list.Put()));
    return list;
  }
  QvComPtr<IDDMemorySegment> segment;
  if (SUCCEEDED(object->QueryInterface(IID_IDDMemorySegment, segment.PutVoid())) && segment) {
    QvCoTaskPtr<wchar_t> name;
    owner = SUCCEEDED(segment->get_Name(name.Put())) && name.Get() ? name.Get() : L"MemorySegment";
    failure = QVCIFDataAccessHelper::kSegmentWithout;
    (void)QvThrowIfFailed(segment->get_IF_DATA(list.Put()));
  }
  return list;
}

}  // namespace

long QVCIFDataAccessHelper::FindIFDataObject(IUnknown* object, const wchar_t* wanted,
                                             QvCoTaskPtr<char>& text,
                                             QvComPtr<IDDIFDataObject>& ifdata,
                                             std::wstring& detail, bool* walk_failed) {
  (void)text.Put();
  ifdata.Reset();
  detail.clear();
  if (walk_failed) *walk_failed = false;
  if (object == nullptr) {
    detail = QVCMessageModuleBase::FormatText(kInvalidPointer, L"Variable Description", L"");
    return kNoUsableObject;
  }
  std::wstring owner;
  long failure = kNoUsableObject;
  QvComPtr<IDDIFDataObjects> list = OwnerCollection(object, owner, failure);
  if (!list) {
    // A segment that hands out no collection is broken, not without IF_DATA.
    if (walk_failed) *walk_failed = failure == kSegmentWithout;
    detail = QVCMessageModuleBase::FormatText(kInvalidPointer, (owner + L"->").c_str(), L"IF_DATA");
    return failure;
  }
  try {
    LONG count = 0;
    (void)QvThrowIfFailed(list->get_Count(&count));
    if (count <= 0) {
      detail = QVCMessageModuleBase::FormatText(kNoIFData, owner.c_str());
      return failure;
    }
    for (LONG i = 0; i < count; ++i) {
      QvComPtr<IDDIFDataObject> item;
      (void)QvThrowIfFailed(list->get_Item(i, item.Put()));
      if (!item) continue;
      QvCoTaskPtr<wchar_t> name;
      (void)QvThrowIfFailed(item->get_Name(name.Put()));
      if (name.Get() != nullptr && std::wcscmp(name.Get(), wanted) == 0)
        return TakeMatch(item.Get(), text, ifdata);
    }
    detail = QVCMessageModuleBase::FormatText(kNoSuchIFData, owner.c_str(), wanted);
    return failure;
  } catch (const QvComError&) {
    (void)text.Put();
    ifdata.Reset();
    if (walk_failed) *walk_failed = true;
    detail = QVCMessageModuleBase::FormatText(kWalkFailed, owner.c_str());
    return failure;
  }
}

// The matching object's text when its holder has one, else the object.
long QVCIFDataAccessHelper::TakeMatch(IDDIFDataObject* item, QvCoTaskPtr<char>& text,
                                      QvComPtr<IDDIFDataObject>& ifdata) {
  QvComPtr<IDDIFDataTextHolder> holder;
  (void)QvThrowIfFailed(item->get_TextHolder(holder.Put()));
  (void)QvThrowIfNull(holder.Get());
  QvComPtr<IDDIFDataText> held;
  QvComPtr<IDDIFDataText> data;
  if (SUCCEEDED(holder->get_Item(0, held.Put())) && held &&
      SUCCEEDED(held.As(IID_IDDIFDataText, &data)) && data) {
    LONG length = 0;
    (void)QvThrowIfFailed(data->GetData(&length, text.Put()));
    // A text object that hands out no text is broken: treated as a COM error.
    (void)QvThrowIfNull(text.Get());
    return kFound;
  }
  item->AddRef();
  ifdata = QvComPtr<IDDIFDataObject>(item);
  return kFound;
}
