// Setters of the NUX sections that allocate: texts, lists and nested sections.
#include "ifdata/ifdata_nux.h"
#include "section_store.h"

using ifdata::AppendValue;
using ifdata::CopySection;
using ifdata::CopyText;

// Each setter returns the status of the ifdata helper it calls. The text reader passes that status
// to Check.
int QVCIFDataNUXVarNUXConfigData::AddVariableNUXCfgElement(std::uint32_t value) {
  return AppendValue(elements_, value);
}

int QVCIFDataNUXTPBlob::SetDeviceName(const char* text) { return CopyText(device_name_, text); }
int QVCIFDataNUXTPBlob::SetDeviceType(const char* text) { return CopyText(device_type_, text); }
int QVCIFDataNUXTPBlob::SetDeviceComment(const char* text) {
  return CopyText(device_comment_, text);
}
int QVCIFDataNUXTPBlob::SetECUName(const char* text) { return CopyText(ecu_name_, text); }
int QVCIFDataNUXTPBlob::SetECUDescription(const char* text) {
  return CopyText(ecu_description_, text);
}
// Setters taking a pointer pass it on to CopySection. The two PLO setters take a reference and
// pass its address, so a section is always supplied.
int QVCIFDataNUXTPBlob::SetQuorvelServices(const QVCIFDataNUXQuorvelServices* services) {
  return CopySection(services_, services);
}
int QVCIFDataNUXTPBlob::SetCodeChk(const QVCIFDataNUXCodeChk* code_chk) {
  return CopySection(code_chk_, code_chk);
}
int QVCIFDataNUXTPBlob::SetPLOInternalDAQInfo(const QVCIFDataNUXInternalDAQInfo* info) {
  return CopySection(daq_info_, info);
}
int QVCIFDataNUXTPBlob::SetPLOQuorvelCmdService(const QVCIFDataNUXQuorvelCmdService& service) {
  return CopySection(cmd_service_, &service);
}
int QVCIFDataNUXTPBlob::SetPLOVarNUXConfigData(const QVCIFDataNUXVarNUXConfigData& data) {
  return CopySection(config_data_, &data);
}

// The source's name and QP_BLOB follow the same pattern as the TP_BLOB setters.
int QVDDCIFDataNUXSource::SetRasterName(const char* name) { return CopyText(raster_name_, name); }
int QVDDCIFDataNUXSource::SetQPBlob(const QVCIFDataNUXQPBlob* qp_blob) {
  return CopySection(qp_blob_, qp_blob);
}
