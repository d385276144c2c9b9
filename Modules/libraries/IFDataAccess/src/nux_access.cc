// QVCIFDataNUXAccess: construction with its device, Create, ReadParameters
// with its two roads (stored text, stored sections), the SOURCE list and the
// dispatch of the sections.
#include "ifdataaccess/ifdata_nux_access.h"
#include "property_reader.h"
#include "qvwin32/text.h"

namespace {

// The IF_DATA name of device 0 and 1.
constexpr const char* kDeviceIFData[] = {"NUX_VRA1", "NUX_PLO1"};

}  // namespace

// Only device 0 or 1 selects a device and its IF_DATA name from kDeviceIFData. Any other value
// makes neither call, so the table is never indexed out of range, and ReadParameters answers with
// error 150 whenever current_device_ is outside 0 and 1.
QVCIFDataNUXAccess::QVCIFDataNUXAccess(int device) {
  if (device != 0 && device != 1) return;
  SelectDevice(device, kDeviceIFData[device]);
  SetIFDataDescriptor(kDeviceIFData[device], nullptr);
}

QVCIFDataNUXAccess::QVCIFDataNUXAccess(const QVCIFDataNUXAccess& other) = default;

QVCIFDataNUXAccess& QVCIFDataNUXAccess::operator=(const QVCIFDataNUXAccess& other) = default;

QVCIFDataNUXAccess::~QVCIFDataNUXAccess() = default;

// created_ is set whatever CreateBase returns. Until Create has run, ReadParameters does nothing
// and returns 0.
long QVCIFDataNUXAccess::Create() {
  const long result = CreateBase(QVERR_MainModDevices, 1000, nullptr, module_name_.c_str());
  created_ = true;
  return result;
}

// The current device name, widened, is both the IF_DATA name searched for and the source text of
// every error this class reports.
std::wstring QVCIFDataNUXAccess::NameText() const { return QvWiden(GetCurrentDeviceName()); }

long QVCIFDataNUXAccess::ReadParameters(IUnknown* object, wchar_t* /*unused*/) {
  if (!created_) return 0;
  if (current_device_ != 0 && current_device_ != 1) return SetError(150, 0, nullptr, nullptr);
  const std::wstring name = NameText();
  QvCoTaskPtr<char> text;
  QvComPtr<IDDIFDataObject> ifdata;
  std::wstring detail;
  // Every result but 0 is an error here, a memory segment's -3 included: a
  // driver that asks for its device's IF_DATA needs it.
  const long result = helper_.FindIFDataObject(object, name.c_str(), text, ifdata, detail);
  // detail carries the lookup's reason into error 199.
  if (result != QVCIFDataAccessHelper::kFound)
    return SetError(199, 0, name.c_str(), detail.c_str());
  // When the object stores text, that text is parsed and then freed before returning. A nonzero
  // parse result becomes error 100, and the structured road is not tried.
  if (text.Get() != nullptr) {
    const int parsed = Parse_IF_DATA(nullptr, text.Get());
    (void)text.Put();  // frees the text
    return parsed != 0 ? SetError(100, 0, name.c_str(), nullptr) : 0;
  }
  // Without text, kFound means the lookup handed over the object itself, which is then read
  // section by section.
  return ReadParametersFromDDStruct(ifdata.Get());
}

long QVCIFDataNUXAccess::ReadParametersFromDDStruct(IDDIFDataObject* ifdata) {
  const std::wstring name = NameText();
  LONG entries = 0, sections = 0;
  const long status = helper_.ReadStructured(
      ifdata, [&](IDDSourceBlobs* sources) { return ReadSourcesFromDDStruct(sources, &entries); },
      [this](const std::wstring& section_name, IDDIFDataObjectGeneric* section) {
        // Only the TP_Blob is read; every other section is skipped.
        if (section_name.find(L"TP_Blob") == std::wstring::npos) return 0L;
        return ReadTPBlobFromDDStruct(section);
      },
      [&](long number, const wchar_t* text2) { return SetError(number, 0, name.c_str(), text2); },
      &sections);
  if (status < 0) return status;
  // An object with neither a source entry nor a section counts as empty. It is reported as error
  // 199, using the helper's text for the device name.
  if (entries == 0 && sections == 0) {
    const std::wstring detail = QVCIFDataAccessHelper::NothingStoredText(name.c_str());
    return SetError(199, 0, name.c_str(), detail.c_str());
  }
  return status;
}

// As in the CCP reader, a source is added only when its read is not negative. A failed walk
// becomes error 102 under the device name.
long QVCIFDataNUXAccess::ReadSourcesFromDDStruct(IDDSourceBlobs* sources, LONG* entries) {
  LONG failed = 0;
  const long status = helper_.ForEachSource(
      sources,
      [this](IDDSourceBlob* entry) {
        QVDDCIFDataNUXSource source;
        const long read = ReadSourceFromDDStruct(&source, entry);
        if (read >= 0) (void)AddSource(&source);
        return read;
      },
      &failed, entries);
  if (status >= 0) return 0;
  return SetError(102, 0, NameText().c_str(),
                  QVCIFDataAccessHelper::SourceEntryText(failed).c_str());
}

// PeriodRate and ScalingUnit are written straight into the source before the name check, so they
// stay set even if the read then fails.
long QVCIFDataNUXAccess::ReadSourceFromDDStruct(QVDDCIFDataNUXSource* source, IDDSourceBlob* blob) {
  QvComPtr<IDDIFDataObjectGeneric> generic =
      helper_.ReadSourceBlob(blob, &source->PeriodRate, &source->ScalingUnit);
  QvPropertyReader p(helper_, generic.Get());
  if (!p.Need(L"SourceBlobName")) return p.status();
  (void)source->SetRasterName(p.Narrow().c_str());
  // Device 1 requires a TriggerType for each source, while device 0 reads none.
  if (IsDeviceOne()) {
    if (!p.Need(L"TriggerType")) return p.status();
    source->TriggerType = p.Int();
  }
  return ReadSourceQPBlobFromDDStruct(source, generic.Get());
}

// ServiceID, AddressTableFormat and AddressExtension are all required, in that order. A missing
// one returns the reader's status, and the source gets no QP blob.
long QVCIFDataNUXAccess::ReadSourceQPBlobFromDDStruct(QVDDCIFDataNUXSource* source,
                                                      IDDIFDataObjectGeneric* blob) {
  QvComPtr<IDDIFDataObjectGeneric> section = helper_.FirstChild(blob);
  if (!section) return 0;  // a source without QP_BLOB
  QVCIFDataNUXQPBlob qp;
  QvPropertyReader p(helper_, section.Get());
  if (!p.Need(L"ServiceID")) return p.status();
  qp.ServiceID = p.Long();
  if (!p.Need(L"AddressTableFormat")) return p.status();
  qp.AddressTableFormat = p.Long();
  if (!p.Need(L"AddressExtension")) return p.status();
  qp.AddressExtension = p.Long();
  (void)source->SetQPBlob(&qp);
  return 0;
}
