// The NUX models (NUX_VRA1, NUX_PLO1) in the stored form.
#include <cstdio>
#include <string>

#include "write_models.h"

using namespace qvddapi;

namespace qvifdata {

namespace {

// Writes one source blob for each source in index order, passing the index, PeriodRate and
// ScalingUnit to w.Source. Entries then go below that blob: the raster name always, the trigger
// type only for the PLO layout, and a QP_BLOB section only when the source holds one.
void WriteSources(const QVDDCIFDataNUXBase& model, bool plo, QVCDDIFData& if_data,
                  StoredFormWriter& w) {
  for (int i = 0; i < model.GetNumberOfSources(); ++i) {
    const QVDDCIFDataNUXSource& source = *model.GetSourceByIdx(i);
    QVCDDSourceBlob s = w.Source(if_data, i, source.PeriodRate, source.ScalingUnit);
    w.Text(s, "SourceBlobName", source.GetRasterName());
    // TriggerType is written only when plo is true, so sources of the other device layout carry no
    // such entry in the stored form.
    if (plo) w.Dec(s, "TriggerType", source.TriggerType);
    // A source without a QP blob gets no QP_BLOB section at all, rather than a section of zeros.
    if (const QVCIFDataNUXQPBlob* qp = source.GetQPBlob()) {
      QVCDDIFDataSection q = w.Section(s, "QP_BLOB");
      w.Dec(q, "ServiceID", qp->ServiceID);
      w.Dec(q, "AddressTableFormat", qp->AddressTableFormat);
      w.Dec(q, "AddressExtension", qp->AddressExtension);
    }
  }
}

// Writes QUORVEL_SERVICES below the TP blob section. The first ten entries are shared by both
// layouts, with addresses, lengths and offsets in hex and counts and switches in decimal; the PLO
// layout adds up to two more.
void WriteServices(const QVCIFDataNUXQuorvelServices& v, bool plo, QVCDDIFDataSection& tp,
                   StoredFormWriter& w) {
  QVCDDIFDataSection s = w.Section(tp, "QUORVEL_SERVICES");
  w.Hex(s, "MemBlockStartAddress", v.MemBlockStartAddress);
  w.Hex(s, "MemBlockLength", v.MemBlockLength);
  w.Hex(s, "ServiceConfigSectionOffset", v.ServiceConfigSectionOffset);
  w.Dec(s, "MaxNumberOfServices", v.MaxNumberOfServices);
  w.Dec(s, "EnableSupport64Bit", v.EnableSupport64Bit);
  w.Dec(s, "EnableSupport32Bit", v.EnableSupport32Bit);
  w.Dec(s, "EnableSupport16Bit", v.EnableSupport16Bit);
  w.Dec(s, "EnableSupport8Bit", v.EnableSupport8Bit);
  w.Dec(s, "EnableSupportBlockCopy", v.EnableSupportBlockCopy);
  w.Dec(s, "MaxNumberOfSubInterrupts", v.MaxNumberOfSubInterrupts);
  // The early return keeps the non-PLO section at exactly ten entries.
  if (!plo) return;
  w.Dec(s, "NumberOfBitsPerSubInterrupt", v.NumberOfBitsPerSubInterrupt);
  // MailboxParamSize is written only when the model marks it as given, so an absent size stays
  // absent instead of being stored as a value.
  if (v.MailboxParamSizeGiven) w.Hex(s, "MailboxParamSize", v.MailboxParamSize);
}

// Writes VARIABLE_NUX_CONFIG_DATA with its Version always present. The element list is packed into
// one text entry and is left out when empty.
void WriteConfigData(const QVCIFDataNUXVarNUXConfigData& v, QVCDDIFDataSection& tp,
                     StoredFormWriter& w) {
  QVCDDIFDataSection s = w.Section(tp, "VARIABLE_NUX_CONFIG_DATA");
  w.Hex(s, "Version", v.Version);
  const std::vector<std::uint32_t>& elements = v.GetVariableNUXCfgElements();
  if (elements.empty()) return;
  // The reader drops the first word: the keyword of the list.
  std::string list = "VARIABLE_NUX_CONFIG_LIST";
  // The largest piece is " 0x" plus 8 hex digits plus the terminator, 12 bytes, so 16 holds any
  // 32-bit element without truncation.
  char number[16];
  for (std::uint32_t element : elements) {
    // For example, elements {255, 16} build "VARIABLE_NUX_CONFIG_LIST 0xFF 0x10". The cast matches
    // the unsigned int that %X expects.
    std::snprintf(number, sizeof number, " 0x%X", static_cast<unsigned>(element));
    list += number;
  }
  w.Text(s, "VariableNUXConfigList", list.c_str());
}

// Writes each optional child of the TP blob only when the blob holds it, in a fixed order:
// services, CODE_CHK, internal DAQ info, command service, then config data. Of these, only the
// services section depends on plo; the getters named PLO are not gated by it here.
void WriteTPChildren(const QVCIFDataNUXTPBlob& tp, bool plo, QVCDDIFDataSection& s,
                     StoredFormWriter& w) {
  if (const QVCIFDataNUXQuorvelServices* services = tp.GetQuorvelServices())
    WriteServices(*services, plo, s, w);
  if (const QVCIFDataNUXCodeChk* code = tp.GetCodeChk()) {
    QVCDDIFDataSection c = w.Section(s, "CODE_CHK(A2ML_STRUCT)");
    w.Hex(c, "CodeAddressInParameters", code->CodeAddressInParameters);
    w.Hex(c, "CodeLengthInParameters", code->CodeLengthInParameters);
    w.Hex(c, "CodeAddressInDAQRAM", code->CodeAddressInDAQRAM);
    w.Hex(c, "CodeLengthInDAQRAM", code->CodeLengthInDAQRAM);
  }
  if (const QVCIFDataNUXInternalDAQInfo* info = tp.GetPLOInternalDAQInfo()) {
    QVCDDIFDataSection c = w.Section(s, "INTERNAL_DAQ_INFO(A2ML_STRUCT)");
    w.Dec(c, "MaxNumberOfDAQLists", info->MaxNumberOfDAQLists);
    w.Dec(c, "NumberOfEntries", info->NumberOfEntries);
  }
  if (const QVCIFDataNUXQuorvelCmdService* cmd = tp.GetPLOQuorvelCmdService()) {
    QVCDDIFDataSection c = w.Section(s, "QUORVEL_CMD_SERVICE");
    w.Hex(c, "MailboxAddress", cmd->MailboxAddress);
    w.Hex(c, "MailboxParamSize", cmd->MailboxParamSize);
  }
  if (const QVCIFDataNUXVarNUXConfigData* config = tp.GetPLOVarNUXConfigData())
    WriteConfigData(*config, s, w);
}

}  // namespace

void WriteNuxSections(const QVDDCIFDataNUXBase& model, QVCDDIFData& if_data, StoredFormWriter& w) {
  // Only device 1 selects the longer layout; every other device value gets the shorter one.
  const bool plo = model.GetCurrentDevice() == 1;
  // Sources are written before the TP blob is looked at, so they are stored even when the model
  // has no TP blob.
  WriteSources(model, plo, if_data, w);
  const QVCIFDataNUXTPBlob* tp = model.GetTPBlob();
  // Without a TP blob, no TP_Blob section is created and none of its children are written.
  if (!tp) return;
  QVCDDIFDataSection s = w.Section(if_data, "TP_Blob");
  w.Hex(s, "Version", tp->Version);
  w.Hex(s, "StartAddressHardwareVars", tp->StartAddressHardwareVars);
  w.Hex(s, "LengthSpecialVar", tp->LengthSpecialVar);
  w.Hex(s, "TriggerAddress", tp->TriggerAddress);
  w.Text(s, "DeviceName", tp->GetDeviceName());
  w.Text(s, "DeviceType", tp->GetDeviceType());
  w.Text(s, "DeviceComment", tp->GetDeviceComment());
  w.Text(s, "ECUName", tp->GetECUName());
  w.Text(s, "ECUDescription", tp->GetECUDescription());
  w.Dec(s, "ServiceType", tp->ServiceType);
  // The children go below the same TP_Blob section, after the blob's own entries.
  WriteTPChildren(*tp, plo, s, w);
}

}  // namespace qvifdata
