// The ASAP1B_CCP model in the stored form.
#include "write_models.h"

using namespace qvddapi;

namespace qvifdata {

namespace {

// QP_BLOB is created below its SOURCE blob, not below the IF_DATA. Optional values are written
// only when the model has them, and the RASTER and EXCLUSIVE lists become Raster, Raster(#2), and
// so on.
void WriteQPBlob(const QVCIFDataCCPQPBlob& qp, QVCDDSourceBlob& source, StoredFormWriter& w) {
  QVCDDIFDataSection s = w.Section(source, "QP_BLOB");
  w.Dec(s, "NumberOfDAQList", qp.GetDAQListNo());
  if (qp.HasLENGTH()) w.Dec(s, "LengthOfDAQList", qp.GetLENGTH());
  w.Flag(s, "CANIDVariable", qp.IsCAN_ID_VARIABLE(), "CAN_ID_VARIABLE");
  w.Flag(s, "ReductionAllowed", qp.IsREDUCTION_ALLOWED(), "REDUCTION_ALLOWED");
  if (qp.HasCAN_ID_FIXED()) w.Hex(s, "CANIDFixed", qp.GetCAN_ID_FIXED());
  if (qp.HasFIRST_PID()) w.Dec(s, "FirstPID", qp.GetFIRST_PID());
  w.DecList(s, "Raster", qp.GetRASTERs());
  w.DecList(s, "Exclusive", qp.GetEXCLUSIVEs());
}

void WriteSources(const QVCIFDataCCP& model, QVCDDIFData& if_data, StoredFormWriter& w) {
  for (int i = 0; i < model.GetNumberOfSources(); ++i) {
    const QVCIFDataCCPSource& source = *model.GetSourceByIdx(i);
    // Source i is stored as SOURCE for i = 0 and SOURCE(#i+1) after that, with its period rate and
    // the stored code of its basic scaling unit.
    QVCDDSourceBlob s = w.Source(if_data, i, source.GetPeriodRate(), source.GetBasicScalingUnit());
    w.Text(s, "SourceBlobName", source.GetDAQListName());
    if (source.HasDisplayIdentifier())
      w.Text(s, "DisplayIdentifier", source.GetDisplayIdentifier());
    // The QP_BLOB section is written only when the source holds one.
    if (const QVCIFDataCCPQPBlob* qp = source.GetQP_BLOB()) WriteQPBlob(*qp, s, w);
  }
}

void WriteDefinedPage(const QVCIFDataCCPDefinedPages& page, int index, QVCDDIFDataSection& tp,
                      StoredFormWriter& w) {
  // Page i becomes DEFINED_PAGES or DEFINED_PAGES(#i+1) below the TP_Blob section. Each
  // memory-type and init flag that is set is written as its own property, with the keyword as its
  // value.
  QVCDDIFDataSection s = w.Section(tp, "DEFINED_PAGES", index);
  w.Dec(s, "MemPageNo", page.GetMemPageNo());
  w.Text(s, "MemPageName", page.GetMemPageName());
  w.Dec(s, "MemPageAddrExt", page.GetMemPageAddrExt());
  w.Hex(s, "MemPageBaseAddr", page.GetMemPageBaseAddr());
  w.Dec(s, "MemPageLen", page.GetMemPageLength());
  w.Flag(s, "RAM", page.IsMemTypeRAM(), "RAM");
  w.Flag(s, "ROM", page.IsMemTypeROM(), "ROM");
  w.Flag(s, "Flash", page.IsMemTypeFLASH(), "FLASH");
  w.Flag(s, "EEPROM", page.IsMemTypeEPROM(), "EEPROM");
  w.Flag(s, "RAMInitByECU", page.IsRAMInitByECU(), "RAM_INIT_BY_ECU");
  w.Flag(s, "RAMInitByTool", page.IsRAMInitByTOOL(), "RAM_INIT_BY_TOOL");
  w.Flag(s, "AutoFlashBack", page.IsAutoFLASHBack(), "AUTO_FLASH_BACK");
  w.Flag(s, "FlashBack", page.IsFLASHBack(), "FLASH_BACK");
  w.Flag(s, "Default", page.IsDEFAULT(), "DEFAULT");
}

void WriteTPChildren(const QVCIFDataCCPTPBlob& tp, QVCDDIFDataSection& s, StoredFormWriter& w) {
  // CAN_PARAM and CHECKSUM_PARAM sections are made only when the TP blob holds them; a null getter
  // means no section.
  if (const QVCIFDataCCPCanParam* can = tp.GetCanParam()) {
    QVCDDIFDataSection c = w.Section(s, "CAN_PARAM");
    w.Dec(c, "QuartzFreqECU", can->GetQuartzFreqECU());
    w.Hex(c, "Btr0", can->GetBtr0());
    w.Hex(c, "Btr1", can->GetBtr1());
  }
  if (const QVCIFDataCCPChecksumParam* sum = tp.GetCheckSumParam()) {
    QVCDDIFDataSection c = w.Section(s, "CHECKSUM_PARAM");
    w.Hex(c, "CalculationProcedure", sum->GetCalcProc());
    w.Hex(c, "MaxBlockLength", sum->GetMaxBlockLength());
    // Any checksum calculation value other than QVCCPChkSumCalcActivePage is stored as
    // BIT_OR_WITH_OPT_PAGE.
    if (sum->HasChecksumCalc())
      w.Text(c, "ChecksumCalculation",
             sum->GetChecksumCalc() == QVCCPChkSumCalcActivePage ? "ACTIVE_PAGE"
                                                                 : "BIT_OR_WITH_OPT_PAGE");
  }
  for (int i = 0; i < tp.GetNumberOfDefinedPages(); ++i)
    WriteDefinedPage(*tp.GetDefinedPagesByIdx(i), i, s, w);
}

void WriteTPBlob(const QVCIFDataCCPTPBlob& tp, QVCDDIFData& if_data, StoredFormWriter& w) {
  // Versions, CAN message IDs and the station address are stored in hex; the byte order and the
  // optional timing values are stored in decimal.
  QVCDDIFDataSection s = w.Section(if_data, "TP_Blob");
  w.Hex(s, "CCPVersion", tp.GetCCPVersion());
  w.Hex(s, "BlobVersion", tp.GetBlobVersion());
  w.Hex(s, "CANMessIDMaster", tp.GetCANMessIDMaster());
  w.Hex(s, "CANMessIDSlave", tp.GetCANMessIDSlave());
  w.Hex(s, "CCPStationAddress", tp.GetStationAddress());
  w.Dec(s, "ByteOrder", tp.GetByteOrder());
  if (tp.HasBaudrate()) w.Dec(s, "Baudrate", tp.GetBaudrate());
  if (tp.HasSamplePoint()) w.Dec(s, "SamplePoint", tp.GetSamplePoint());
  if (tp.HasSampleRate()) w.Dec(s, "SampleRate", tp.GetSampleRate());
  if (tp.HasBTLCycles()) w.Dec(s, "BTLCycles", tp.GetBTLCycles());
  if (tp.HasSJW()) w.Dec(s, "SJWParameter", tp.GetSJW());
  // These two-valued settings are written as keywords; any value other than the one tested maps to
  // the other keyword, e.g. a sync edge that is not QVCCPSyncEdgeDual becomes SINGLE.
  if (tp.HasSyncEdge())
    w.Text(s, "SyncEdge", tp.GetSyncEdge() == QVCCPSyncEdgeDual ? "DUAL" : "SINGLE");
  if (tp.HasDAQMode())
    w.Text(s, "DAQMode", tp.GetDAQMode() == QVCCPDAQModeAlternating ? "ALTERNATING" : "BURST");
  w.Flag(s, "BytesOnly", tp.IsBytesOnly(), "BYTES_ONLY");
  w.Flag(s, "ResumeSupported", tp.IsResumeSupported(), "RESUME_SUPPORTED");
  w.Flag(s, "StoreSupported", tp.IsStoreSupported(), "STORE_SUPPORTED");
  if (tp.HasConsistency())
    w.Text(s, "Consistency", tp.GetConsistency() == QVCCPConsistencyDAQ ? "DAQ" : "ODT");
  if (tp.HasAddressExtension())
    w.Text(s, "AddressExtension", tp.GetAddressExtension() == QVCCPAddrExtDAQ ? "DAQ" : "ODT");
  // One hex property per optional command: OptionalCommand, OptionalCommand(#2), and so on.
  w.HexList(s, "OptionalCommand", tp.GetOptionalCmds());
  // The child sections come after all of the TP_Blob's own properties.
  WriteTPChildren(tp, s, w);
}

void WriteRaster(const QVCIFDataCCPRaster& raster, int index, QVCDDIFData& if_data,
                 StoredFormWriter& w) {
  // Raster i is stored as RASTER or RASTER(#i+1) directly below the IF_DATA, with its EXCLUSIVE
  // list as Exclusive, Exclusive(#2), and so on.
  QVCDDIFDataSection s = w.Section(if_data, "RASTER", index);
  w.Text(s, "Name", raster.GetName());
  w.Text(s, "ShortName", raster.GetShortName());
  w.Dec(s, "RasterID", raster.GetRasterID());
  w.Dec(s, "Unit", raster.GetUnit());
  w.Dec(s, "Rate", raster.GetRate());
  w.DecList(s, "Exclusive", raster.GetEXCLUSIVEs());
}

void WriteEventGroup(const QVCIFDataCCPEventGroup& group, int index, QVCDDIFData& if_data,
                     StoredFormWriter& w) {
  // The group's raster list becomes Raster, Raster(#2), and so on, holding the decimal values as
  // the model keeps them.
  QVCDDIFDataSection s = w.Section(if_data, "EVENT_GROUP", index);
  w.Text(s, "Name", group.GetName());
  w.Text(s, "ShortName", group.GetShortName());
  w.DecList(s, "Raster", group.GetRasters());
}

void WriteAddressMapping(const QVCIFDataAddressMapping& mapping, int index, QVCDDIFData& if_data,
                         StoredFormWriter& w) {
  // Source, destination and length are all stored in hex.
  QVCDDIFDataSection s = w.Section(if_data, "ADDRESS_MAPPING", index);
  w.Hex(s, "SourceAddress", mapping.GetSourceAddress());
  w.Hex(s, "DestinationAddress", mapping.GetDestinationAddress());
  w.Hex(s, "Length", mapping.GetLength());
}

}  // namespace

// Writes the sections in a fixed order: SOURCE blobs, TP_Blob, SEED_KEY, CHECKSUM, then the
// repeated RASTER, EVENT_GROUP and ADDRESS_MAPPING entries. A part that the model lacks, because
// its getter returns null or its count is 0, produces no section.
void WriteCcpSections(const QVCIFDataCCP& model, QVCDDIFData& if_data, StoredFormWriter& w) {
  WriteSources(model, if_data, w);
  if (const QVCIFDataCCPTPBlob* tp = model.GetTPBlob()) WriteTPBlob(*tp, if_data, w);
  if (const QVCIFDataCCPSeedKey* seed_key = model.GetSeedKey()) {
    QVCDDIFDataSection s = w.Section(if_data, "SEED_KEY");
    w.Text(s, "CalDll", seed_key->GetCALDll());
    w.Text(s, "DaqDll", seed_key->GetDAQDll());
    w.Text(s, "PgmDll", seed_key->GetPGMDll());
  }
  if (const QVCIFDataCCPChecksum* checksum = model.GetChecksum()) {
    QVCDDIFDataSection s = w.Section(if_data, "CHECKSUM");
    w.Text(s, "ChecksumDll", checksum->GetChecksumDllName());
  }
  for (int i = 0; i < model.GetNumberOfRasters(); ++i)
    WriteRaster(*model.GetRasterByIdx(i), i, if_data, w);
  for (int i = 0; i < model.GetNumberOfEventGroups(); ++i)
    WriteEventGroup(*model.GetEventGroupByIdx(i), i, if_data, w);
  for (int i = 0; i < model.GetNumberOfAddressMappings(); ++i)
    WriteAddressMapping(*model.GetAddressMappingByIdx(i), i, if_data, w);
}

}  // namespace qvifdata
