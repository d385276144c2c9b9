// QVCIFDataAccessHelper: property reading, value conversions, the scaling
// unit map, the ADDRESS_MAPPING section and the parts of a SOURCE entry that
// every reader reads alike.
#include <cwchar>

#include "errormodule/qverrormodule.h"
#include "ifdataaccess/ifdata_access_helper.h"
#include "qvwin32/wide_number.h"

namespace {

// Drops everything up to and including the first blank; the whole text
// stays when there is none.
void DropLeadingWord(std::wstring& value) {
  // Only the first blank counts: "UBYTE 12" becomes "12", "12" stays "12", and "A B 3" becomes "B
  // 3", which is what the numeric conversion then sees.
  const std::size_t blank = value.find(L' ');
  if (blank != std::wstring::npos) value.erase(0, blank + 1);
}

}  // namespace

QVCIFDataAccessHelper::~QVCIFDataAccessHelper() = default;

long QVCIFDataAccessHelper::GetPropertyText(const wchar_t* name, IDDIFDataObjectGeneric* section,
                                            std::wstring& value) {
  // Cleared first so that a failed or null read leaves no earlier text in a buffer the caller
  // reuses, as ReadAddressMapping does for its three properties.
  value.clear();
  QvCoTaskPtr<wchar_t> text;
  const HRESULT hr = QvThrowIfNull(section)->GetPropertyValue(name, text.Put());
  if (FAILED(hr)) return hr;
  // A success that hands back a null text counts as the empty text, so the result is 1 and not a
  // failure.
  if (text.Get() != nullptr) value = text.Get();
  return value.empty() ? 1 : 0;
}

LONG QVCIFDataAccessHelper::TextToLong(std::wstring& value) {
  DropLeadingWord(value);
  return QvWcsToLong(value.c_str(), nullptr, 10);
}

int QVCIFDataAccessHelper::TextToInt(std::wstring& value) { return TextToLong(value); }

// The caller's text is changed in place. For example, "UBYTE 0x1F" in base 16 becomes "0x1F" and
// converts to 31.
ULONG QVCIFDataAccessHelper::TextToULong(std::wstring& value, int base) {
  DropLeadingWord(value);
  return QvWcsToULong(value.c_str(), nullptr, base);
}

LONG QVCIFDataAccessHelper::TextToSignedLong(std::wstring& value, int base) {
  DropLeadingWord(value);
  return QvWcsToLong(value.c_str(), nullptr, base);
}

int QVCIFDataAccessHelper::TextIsSet(const std::wstring& value) const {
  return value.empty() ? 0 : 1;
}

// For "10 20 30" the token is "10" and the value becomes "20 30". Text without a blank is taken
// whole and the value is emptied. For a leading blank, " 5", the token is empty, giving 0, and the
// value becomes "5".
ULONG QVCIFDataAccessHelper::NextToken(std::wstring& value, int base) {
  const std::size_t blank = value.find(L' ');
  std::wstring token = value.substr(0, blank);
  value.erase(0, blank == std::wstring::npos ? value.size() : blank + 1);
  return token.empty() ? 0 : QvWcsToULong(token.c_str(), nullptr, base);
}

// The suffix is one-based while the index is zero-based: index 2 gives "name(#3)".
std::wstring QVCIFDataAccessHelper::AppendRepeatSuffix(const wchar_t* name, int index) const {
  std::wstring out = name;
  if (index > 0) out += L"(#" + std::to_wstring(index + 1) + L")";
  return out;
}

int QVCIFDataAccessHelper::MapScalingUnit(LONG code) const {
  // Codes -6..-1 become 0..5, so -2 gives 4. Code 0 gives 6, and 7 is never produced. Codes 200
  // and 300 share 103, and every code not listed gives 1000.
  if (code >= -6 && code <= -1) return static_cast<int>(code + 6);
  switch (code) {
    case 0:
      return 6;
    case 1:
      return 8;
    case 2:
      return 9;
    case 3:
      return 10;
    case 100:
      return 100;
    case 110:
      return 101;
    case 120:
      return 102;
    case 200:
    case 300:
      return 103;
    case 400:
      return 998;
    case 500:
      return 999;
    default:
      return 1000;
  }
}

long QVCIFDataAccessHelper::ReadAddressMapping(IDDIFDataObjectGeneric* section,
                                               QVCIFDataAddressMapping& mapping) {
  std::wstring value;
  // A property that reads as empty (status 1) is not a failure: its empty text converts to 0 and
  // is stored.
  long status = GetPropertyText(L"SourceAddress", section, value);
  if (status < 0) return status;
  mapping.SetSourceAddress(TextToULong(value, 16));
  if ((status = GetPropertyText(L"DestinationAddress", section, value)) < 0) return status;
  mapping.SetDestinationAddress(TextToULong(value, 16));
  if ((status = GetPropertyText(L"Length", section, value)) < 0) return status;
  mapping.SetLength(TextToULong(value, 16));
  return 0;
}

LONG QVCIFDataAccessHelper::GetChildCount(IDDIFDataChildren* children) {
  LONG count = 0;
  (void)QvThrowIfFailed(QvThrowIfNull(children)->get_Count(&count));
  return count;
}

std::wstring QVCIFDataAccessHelper::GetObjectName(IDDIFDataObjectGeneric* node) {
  QvCoTaskPtr<wchar_t> name;
  (void)QvThrowIfFailed(QvThrowIfNull(node)->get_Name(name.Put()));
  // A null name from a successful call becomes the empty text.
  return name.Get() != nullptr ? name.Get() : L"";
}

std::wstring QVCIFDataAccessHelper::NothingStoredText(const wchar_t* name) {
  return QVCMessageModuleBase::FormatText(
      L".(Details: The '%s' IF_DATA holds neither a text nor sections)", name);
}

std::wstring QVCIFDataAccessHelper::SourceEntryText(LONG index) {
  // The index is printed as given, counting from 0, so entry 3 reads "->SOURCE No.3".
  return QVCMessageModuleBase::FormatText(L"->%s No.%d", L"SOURCE", static_cast<int>(index));
}

QvComPtr<IDDIFDataObjectGeneric> QVCIFDataAccessHelper::ReadSourceBlob(IDDSourceBlob* blob,
                                                                       int* period_rate,
                                                                       int* scaling_unit) {
  // The query comes first, so a blob without the generic interface throws before either output is
  // written.
  QvComPtr<IDDIFDataObjectGeneric> generic =
      Query<IDDIFDataObjectGeneric>(blob, IID_IDDIFDataObjectGeneric);
  double rate = 0;
  (void)QvThrowIfFailed(blob->get_Rate(&rate));
  // Truncated toward zero; saturated, so a huge or NaN rate is no undefined cast.
  *period_rate = QvDoubleToInt32(rate);
  LONG code = 0;
  (void)QvThrowIfFailed(blob->get_ScalingUnit(&code));
  *scaling_unit = MapScalingUnit(code);
  return generic;
}

QvComPtr<IDDIFDataObjectGeneric> QVCIFDataAccessHelper::FirstChild(IDDIFDataObjectGeneric* node) {
  QvComPtr<IDDIFDataChildren> children;
  QvComPtr<IDDIFDataObjectGeneric> item;
  // When get_Item fails, the item is reset, so the caller gets null even if the call had set
  // something.
  if (FAILED(node->get_Children(children.Put())) || !children ||
      FAILED(children->get_Item(0, item.Put())))
    item.Reset();
  return item;
}
