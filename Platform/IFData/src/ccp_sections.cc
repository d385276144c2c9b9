// Setters of the ASAP1B_CCP sections that allocate: texts, lists and nested
// sections.
#include "ifdata/ifdata_ccp.h"
#include "section_store.h"

using ifdata::AppendCopy;
using ifdata::AppendValue;
using ifdata::CopySection;
using ifdata::CopyText;

// Each call hands one value to AppendValue. QP_BLOB's RASTER values are bytes while its EXCLUSIVE
// values are int, as in the A2ML rule quoted by the text reader.
int QVCIFDataCCPQPBlob::AddRASTER(std::uint8_t raster) { return AppendValue(rasters_, raster); }
int QVCIFDataCCPQPBlob::AddEXCLUSIVE(int raster) { return AppendValue(exclusives_, raster); }

int QVCIFDataCCPSource::SetDAQListName(const char* name) { return CopyText(daq_list_name_, name); }
// The identifier is copied into a local first, so display_identifier_ is overwritten only when
// CopyText returns QVIFDataOk.
int QVCIFDataCCPSource::SetDisplayIdentifier(const char* identifier) {
  std::string copy;
  int result = CopyText(copy, identifier);
  if (result == QVIFDataOk) display_identifier_ = std::move(copy);
  return result;
}
// Nested sections are copied in through CopySection. The caller may therefore pass an object that
// goes out of scope right after, as the text reader does with its local sections.
int QVCIFDataCCPSource::SetQP_BLOB(const QVCIFDataCCPQPBlob* qp_blob) {
  return CopySection(qp_blob_, qp_blob);
}

int QVCIFDataCCPRaster::SetName(const char* name) { return CopyText(name_, name); }
int QVCIFDataCCPRaster::SetShortName(const char* short_name) {
  return CopyText(short_name_, short_name);
}
int QVCIFDataCCPRaster::AddEXCLUSIVE(std::uint8_t raster) {
  return AppendValue(exclusives_, raster);
}

int QVCIFDataCCPEventGroup::SetName(const char* name) { return CopyText(name_, name); }
int QVCIFDataCCPEventGroup::SetShortName(const char* short_name) {
  return CopyText(short_name_, short_name);
}
int QVCIFDataCCPEventGroup::AddRaster(std::uint8_t raster) { return AppendValue(rasters_, raster); }

int QVCIFDataCCPSeedKey::SetCALDll(const char* name) { return CopyText(cal_dll_, name); }
int QVCIFDataCCPSeedKey::SetDAQDll(const char* name) { return CopyText(daq_dll_, name); }
int QVCIFDataCCPSeedKey::SetPGMDll(const char* name) { return CopyText(pgm_dll_, name); }

int QVCIFDataCCPChecksum::SetChecksumDllName(const char* name) { return CopyText(dll_name_, name); }

int QVCIFDataCCPDefinedPages::SetMemPageName(const char* name) { return CopyText(name_, name); }

// Each call hands one 32-bit command to AppendValue; the text reader makes one call per
// OPTIONAL_CMD tag it meets.
int QVCIFDataCCPTPBlob::AddOptionalCmd(std::uint32_t command) {
  return AppendValue(optional_cmds_, command);
}
int QVCIFDataCCPTPBlob::SetCanParam(const QVCIFDataCCPCanParam* can_param) {
  return CopySection(can_param_, can_param);
}
int QVCIFDataCCPTPBlob::SetCheckSumParam(const QVCIFDataCCPChecksumParam* checksum_param) {
  return CopySection(checksum_param_, checksum_param);
}
int QVCIFDataCCPTPBlob::AddDefinedPages(const QVCIFDataCCPDefinedPages* page) {
  return AppendCopy(defined_pages_, page);
}
// Uses the same ElementAt lookup as the model's ByIdx getters, indexing the pages in the order
// AddDefinedPages received them.
const QVCIFDataCCPDefinedPages* QVCIFDataCCPTPBlob::GetDefinedPagesByIdx(int index) const {
  return ifdata::ElementAt(defined_pages_, index);
}
