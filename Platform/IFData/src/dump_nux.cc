// The canonical text of a NUX model (ifdata_dump.h).
#include <string>

#include "dump_writer.h"
#include "ifdata/ifdata_dump.h"

namespace ifdata {
namespace {

// The trigger type is written only for device 1, so a device 0 source line has three values and a
// device 1 source line has four.
void DumpSource(DumpWriter& w, int device, const QVDDCIFDataNUXSource& source) {
  w.Begin("SOURCE");
  std::string fixed = DumpWriter::Quoted(source.GetRasterName()) + " " +
                      DumpWriter::Dec(source.ScalingUnit) + " " +
                      DumpWriter::Dec(source.PeriodRate);
  if (device == 1) fixed += " " + DumpWriter::Dec(source.TriggerType);
  w.Line(fixed);
  // The QP_BLOB is written only when present, as three decimal values on one line.
  if (const QVCIFDataNUXQPBlob* qp = source.GetQPBlob()) {
    w.Begin("QP_BLOB");
    w.Line(DumpWriter::Dec(qp->ServiceID) + " " + DumpWriter::Dec(qp->AddressTableFormat) + " " +
           DumpWriter::Dec(qp->AddressExtension));
    w.End("QP_BLOB");
  }
  w.End("SOURCE");
}

// Writes three fixed lines: the hex addresses with the maximum number of services, then the five
// support flags, then the sub-interrupt count. For device 1 the third line also carries the bits
// per sub-interrupt.
void DumpServices(DumpWriter& w, int device, const QVCIFDataNUXQuorvelServices& s) {
  w.Begin("QUORVEL_SERVICES");
  w.Line(DumpWriter::Hex(s.MemBlockStartAddress) + " " + DumpWriter::Hex(s.MemBlockLength) + " " +
         DumpWriter::Hex(s.ServiceConfigSectionOffset) + " " +
         DumpWriter::Dec(s.MaxNumberOfServices));
  w.Line(DumpWriter::Dec(s.EnableSupport64Bit) + " " + DumpWriter::Dec(s.EnableSupport32Bit) + " " +
         DumpWriter::Dec(s.EnableSupport16Bit) + " " + DumpWriter::Dec(s.EnableSupport8Bit) + " " +
         DumpWriter::Dec(s.EnableSupportBlockCopy));
  std::string last = DumpWriter::Dec(s.MaxNumberOfSubInterrupts);
  if (device == 1) last += " " + DumpWriter::Dec(s.NumberOfBitsPerSubInterrupt);
  w.Line(last);
  // MAILBOX_PARAM_SIZE is written only for device 1, and only when the given flag is set. The
  // reader sets that flag on reading the tag, so an explicit size of 0 still round-trips.
  if (device == 1 && s.MailboxParamSizeGiven != 0) {
    w.Tag("MAILBOX_PARAM_SIZE", DumpWriter::Hex(s.MailboxParamSize));
  }
  w.End("QUORVEL_SERVICES");
}

void DumpTPBlob(DumpWriter& w, int device, const QVCIFDataNUXTPBlob& tp) {
  w.Begin("TP_BLOB");
  w.Line(DumpWriter::Hex(tp.Version) + " " + DumpWriter::Hex(tp.StartAddressHardwareVars) + " " +
         DumpWriter::Hex(tp.LengthSpecialVar) + " " + DumpWriter::Hex(tp.TriggerAddress));
  // The five texts are each written as a quoted line of their own, in this fixed order. The order
  // must match the positional order the reader expects.
  for (const char* text : {tp.GetDeviceName(), tp.GetDeviceType(), tp.GetDeviceComment(),
                           tp.GetECUName(), tp.GetECUDescription()}) {
    w.Line(DumpWriter::Quoted(text));
  }
  w.Line(DumpWriter::Dec(tp.ServiceType));
  if (const QVCIFDataNUXQuorvelServices* services = tp.GetQuorvelServices()) {
    DumpServices(w, device, *services);
  }
  if (const QVCIFDataNUXCodeChk* c = tp.GetCodeChk()) {
    w.Tag("CODE_CHK", DumpWriter::Hex(c->CodeAddressInParameters) + " " +
                          DumpWriter::Hex(c->CodeLengthInParameters) + " " +
                          DumpWriter::Hex(c->CodeAddressInDAQRAM) + " " +
                          DumpWriter::Hex(c->CodeLengthInDAQRAM));
  }
  if (const QVCIFDataNUXInternalDAQInfo* info = tp.GetPLOInternalDAQInfo()) {
    w.Tag("INTERNAL_DAQ_INFO", DumpWriter::Dec(info->MaxNumberOfDAQLists) + " " +
                                   DumpWriter::Dec(info->NumberOfEntries));
  }
  if (const QVCIFDataNUXQuorvelCmdService* cmd = tp.GetPLOQuorvelCmdService()) {
    w.Begin("QUORVEL_CMD_SERVICE");
    w.Line(DumpWriter::Hex(cmd->MailboxAddress));
    // Here a size of 0 counts as absent, because this section has no separate given flag. A
    // service read with "MAILBOX_PARAM_SIZE 0x0" therefore dumps without the tag.
    if (cmd->MailboxParamSize != 0)
      w.Tag("MAILBOX_PARAM_SIZE", DumpWriter::Hex(cmd->MailboxParamSize));
    w.End("QUORVEL_CMD_SERVICE");
  }
  if (const QVCIFDataNUXVarNUXConfigData* data = tp.GetPLOVarNUXConfigData()) {
    w.Begin("VARIABLE_NUX_CONFIG_DATA");
    w.Line(DumpWriter::Hex(data->Version));
    // An empty list writes no VARIABLE_NUX_CONFIG_LIST line. Otherwise all values go on one line,
    // so elements 1 and 255 give "VARIABLE_NUX_CONFIG_LIST 0x1 0xFF".
    if (!data->GetVariableNUXCfgElements().empty()) {
      std::string list = "VARIABLE_NUX_CONFIG_LIST";
      for (std::uint32_t value : data->GetVariableNUXCfgElements())
        list += " " + DumpWriter::Hex(value);
      w.Line(list);
    }
    w.End("VARIABLE_NUX_CONFIG_DATA");
  }
  w.End("TP_BLOB");
}

// Device 1 names the block NUX_PLO1, and any other value, including -1 for none selected, names it
// NUX_VRA1. The comment line records the device number and name as well.
void DumpNux(DumpWriter& w, const QVDDCIFDataNUXBase& model) {
  const int device = model.GetCurrentDevice();
  w.Comment("descriptor " + DumpWriter::Quoted(model.GetIFDataName()) + " " +
            DumpWriter::Quoted(model.GetIFDataBlock()) + " device " + DumpWriter::Dec(device) +
            " " + DumpWriter::Quoted(model.GetCurrentDeviceName()));
  w.Begin("IF_DATA " + std::string(device == 1 ? "NUX_PLO1" : "NUX_VRA1"));
  for (int i = 0; i < model.GetNumberOfSources(); ++i)
    DumpSource(w, device, *model.GetSourceByIdx(i));
  if (const QVCIFDataNUXTPBlob* tp = model.GetTPBlob()) DumpTPBlob(w, device, *tp);
  w.End("IF_DATA");
}

}  // namespace
}  // namespace ifdata

// As for CCP, the text is replaced only on success, and any exception is returned as
// QVIFDataOutOfMemory.
int QVDumpIFData(const QVDDCIFDataNUXBase& model, std::string& text) {
  try {
    std::string out;
    ifdata::DumpWriter writer(out);
    ifdata::DumpNux(writer, model);
    text.swap(out);
  } catch (...) {
    return QVIFDataOutOfMemory;
  }
  return QVIFDataOk;
}
