// QVCIFDataCCPAccess: construction, Create, ReadParameters with its two
// roads (stored text, stored sections) and the dispatch of the sections.
#include "ifdataaccess/ifdata_ccp_access.h"

namespace {

constexpr wchar_t kCcp[] = L"ASAP1B_CCP";

// Top-level sections by the text their stored name contains, tested in this
// order (so "CHECKSUM" also takes a "CHECKSUM_PARAM" met at this level).
enum class Section { kNone, kRaster, kChecksum, kSeedKey, kTPBlob, kEventGroup, kAddressMapping };

Section SectionOf(const std::wstring& name) {
  static constexpr struct {
    const wchar_t* text;
    Section section;
  } kOrder[] = {
      {L"RASTER", Section::kRaster},          {L"CHECKSUM", Section::kChecksum},
      {L"SEED_KEY", Section::kSeedKey},       {L"TP_Blob", Section::kTPBlob},
      {L"EVENT_GROUP", Section::kEventGroup}, {L"ADDRESS_MAPPING", Section::kAddressMapping}};
  for (const auto& entry : kOrder)
    if (name.find(entry.text) != std::wstring::npos) return entry.section;
  return Section::kNone;
}

}  // namespace

QVCIFDataCCPAccess::QVCIFDataCCPAccess() = default;

QVCIFDataCCPAccess::QVCIFDataCCPAccess(const QVCIFDataCCPAccess& other) = default;

QVCIFDataCCPAccess& QVCIFDataCCPAccess::operator=(const QVCIFDataCCPAccess& other) = default;

QVCIFDataCCPAccess::~QVCIFDataCCPAccess() = default;

long QVCIFDataCCPAccess::Create() {
  const long result = CreateBase(QVERR_MainModDevices, 1000, nullptr, module_name_.c_str());
  created_ = true;
  return result;
}

void QVCIFDataCCPAccess::SetDescriptorFor(IUnknown* object) {
  QvComPtr<IDDModule> module;
  QvComPtr<IDDMemorySegment> segment;
  const bool is_segment =
      !(SUCCEEDED(object->QueryInterface(IID_IDDModule, module.PutVoid())) && module) &&
      SUCCEEDED(object->QueryInterface(IID_IDDMemorySegment, segment.PutVoid())) && segment;
  SetIFDataDescriptor("ASAP1B_CCP", is_segment ? "ADDRESS_MAPPING" : "");
}

long QVCIFDataCCPAccess::ReadParameters(IUnknown* object) {
  if (!created_) return 0;
  QvCoTaskPtr<char> text;
  QvComPtr<IDDIFDataObject> ifdata;
  std::wstring detail;
  bool walk_failed = false;
  const long result = helper_.FindIFDataObject(object, kCcp, text, ifdata, detail, &walk_failed);
  if (result == QVCIFDataAccessHelper::kFound && text.Get() != nullptr) {
    SetDescriptorFor(object);
    const int parsed = Parse_IF_DATA(text.Get());
    (void)text.Put();  // frees the text
    return parsed != 0 ? SetError(100, 0, kCcp, nullptr) : 0;
  }
  if (result == QVCIFDataAccessHelper::kFound && ifdata) {
    SetDescriptorFor(object);
    return ReadParametersFromDDStruct(ifdata.Get());
  }
  if (result == QVCIFDataAccessHelper::kSegmentWithout) {
    // A segment without ASAP1B_CCP is no error; one whose IF_DATA could not
    // be walked is, and says so, with the same result.
    if (walk_failed) (void)SetError(199, 0, kCcp, detail.c_str());
    return result;
  }
  (void)SetError(199, 0, kCcp, detail.c_str());
  return result;
}

long QVCIFDataCCPAccess::ReadParametersFromDDStruct(IDDIFDataObject* ifdata) {
  LONG entries = 0, sections = 0;
  const long status = helper_.ReadStructured(
      ifdata, [&](IDDSourceBlobs* sources) { return ReadSourcesFromDDStruct(sources, &entries); },
      [this](const std::wstring& name, IDDIFDataObjectGeneric* section) {
        return ReadSection(name, section);
      },
      [this](long number, const wchar_t* text2) { return SetError(number, 0, kCcp, text2); },
      &sections);
  if (status < 0) return status;
  if (entries == 0 && sections == 0)
    return SetError(199, 0, kCcp, QVCIFDataAccessHelper::NothingStoredText(kCcp).c_str());
  return status;
}

long QVCIFDataCCPAccess::ReadSection(const std::wstring& name, IDDIFDataObjectGeneric* section) {
  switch (SectionOf(name)) {
    case Section::kRaster:
      return ReadRasterFromDDStruct(section);
    case Section::kChecksum:
      return ReadChecksumFromDDStruct(section);
    case Section::kSeedKey:
      return ReadSeedKeyFromDDStruct(section);
    case Section::kTPBlob:
      return ReadTPBlobFromDDStruct(section);
    case Section::kEventGroup:
      return ReadEventGroupFromDDStruct(section);
    case Section::kAddressMapping:
      return ReadAddressMappingSection(section);
    case Section::kNone:
      break;
  }
  return 0;
}

long QVCIFDataCCPAccess::ReadAddressMappingSection(IDDIFDataObjectGeneric* section) {
  QVCIFDataAddressMapping mapping;
  const long status = helper_.ReadAddressMapping(section, mapping);
  // Added before the status is looked at: a mapping read in part keeps the
  // values read, the others keep their defaults; the failure is then reported.
  (void)AddAddressMapping(&mapping);
  return status;
}
