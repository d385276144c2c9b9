// The canonical text of an ASAP1B_CCP model (ifdata_dump.h).
#include <string>

#include "dump_writer.h"
#include "ifdata/ifdata_dump.h"

namespace ifdata {
namespace {

// Writes the DAQ list number on a line of its own, then only the optional parts that are present,
// in a fixed order, so equal models give identical text. CAN_ID_FIXED is written in hex and the
// rest in decimal.
void DumpQPBlob(DumpWriter& w, const QVCIFDataCCPQPBlob& qp) {
  w.Begin("QP_BLOB");
  w.Line(DumpWriter::Dec(qp.GetDAQListNo()));
  if (qp.HasLENGTH()) w.Tag("LENGTH", DumpWriter::Dec(qp.GetLENGTH()));
  if (qp.IsCAN_ID_VARIABLE()) w.Line("CAN_ID_VARIABLE");
  if (qp.HasCAN_ID_FIXED()) w.Tag("CAN_ID_FIXED", DumpWriter::Hex(qp.GetCAN_ID_FIXED()));
  // Each list entry gets its own Tag line, so a QP_BLOB with rasters {1, 4, 7} gets three lines:
  // "RASTER 1", "RASTER 4" and "RASTER 7".
  for (std::uint8_t raster : qp.GetRASTERs()) w.Tag("RASTER", DumpWriter::Dec(raster));
  for (int raster : qp.GetEXCLUSIVEs()) w.Tag("EXCLUSIVE", DumpWriter::Dec(raster));
  if (qp.IsREDUCTION_ALLOWED()) w.Line("REDUCTION_ALLOWED");
  if (qp.HasFIRST_PID()) w.Tag("FIRST_PID", DumpWriter::Dec(qp.GetFIRST_PID()));
  w.End("QP_BLOB");
}

// Writes the three fixed values on one line. For example, the name DAQ1, scaling unit 3 and rate
// 10 give the line "\"DAQ1\" 3 10".
void DumpSource(DumpWriter& w, const QVCIFDataCCPSource& source) {
  w.Begin("SOURCE");
  w.Line(DumpWriter::Quoted(source.GetDAQListName()) + " " +
         DumpWriter::Dec(source.GetBasicScalingUnit()) + " " +
         DumpWriter::Dec(source.GetPeriodRate()));
  if (source.HasDisplayIdentifier()) {
    w.Tag("DISPLAY_IDENTIFIER", DumpWriter::Quoted(source.GetDisplayIdentifier()));
  }
  // A null pointer means the source has no QP_BLOB. When there is one, it is nested inside SOURCE
  // and so indented one level deeper.
  if (const QVCIFDataCCPQPBlob* qp = source.GetQP_BLOB()) DumpQPBlob(w, *qp);
  w.End("SOURCE");
}

// Writes the five positional values on one line, then an EXCLUSIVE line for each raster id in the
// list.
void DumpRaster(DumpWriter& w, const QVCIFDataCCPRaster& raster) {
  w.Begin("RASTER");
  w.Line(DumpWriter::Quoted(raster.GetName()) + " " + DumpWriter::Quoted(raster.GetShortName()) +
         " " + DumpWriter::Dec(raster.GetRasterID()) + " " + DumpWriter::Dec(raster.GetUnit()) +
         " " + DumpWriter::Dec(raster.GetRate()));
  for (std::uint8_t other : raster.GetEXCLUSIVEs()) w.Tag("EXCLUSIVE", DumpWriter::Dec(other));
  w.End("RASTER");
}

void DumpEventGroup(DumpWriter& w, const QVCIFDataCCPEventGroup& group) {
  w.Begin("EVENT_GROUP");
  w.Line(DumpWriter::Quoted(group.GetName()) + " " + DumpWriter::Quoted(group.GetShortName()));
  for (std::uint8_t raster : group.GetRasters()) w.Tag("RASTER", DumpWriter::Dec(raster));
  w.End("EVENT_GROUP");
}

// Writes the page number and address extension in decimal, and the base address and length in hex.
// For example, a length of 65536 prints as 0x10000.
void DumpDefinedPages(DumpWriter& w, const QVCIFDataCCPDefinedPages& page) {
  w.Begin("DEFINED_PAGES");
  w.Line(DumpWriter::Dec(page.GetMemPageNo()) + " " + DumpWriter::Quoted(page.GetMemPageName()) +
         " " + DumpWriter::Dec(page.GetMemPageAddrExt()) + " " +
         DumpWriter::Hex(page.GetMemPageBaseAddr()) + " " +
         DumpWriter::Hex(page.GetMemPageLength()));
  // The order of this table is the order of the output lines, whichever flags happen to be set.
  // Only the flags that are set are written, each as a bare word.
  const std::pair<bool, const char*> flags[] = {
      {page.IsMemTypeRAM(), "RAM"},
      {page.IsMemTypeROM(), "ROM"},
      {page.IsMemTypeFLASH(), "FLASH"},
      {page.IsMemTypeEPROM(), "EEPROM"},
      {page.IsRAMInitByECU(), "RAM_INIT_BY_ECU"},
      {page.IsRAMInitByTOOL(), "RAM_INIT_BY_TOOL"},
      {page.IsAutoFLASHBack(), "AUTO_FLASH_BACK"},
      {page.IsFLASHBack(), "FLASH_BACK"},
      {page.IsDEFAULT(), "DEFAULT"},
  };
  for (const auto& [set, tag] : flags) {
    if (set) w.Line(tag);
  }
  w.End("DEFINED_PAGES");
}

// Writes each optional item of the tagged part only when the model holds it. A two-valued enum
// prints the named word for its first value and the other word for any other value, so a sync edge
// that is not dual prints SINGLE.
void DumpTPBlobTags(DumpWriter& w, const QVCIFDataCCPTPBlob& tp) {
  if (const QVCIFDataCCPCanParam* can = tp.GetCanParam()) {
    w.Begin("CAN_PARAM");
    w.Line(DumpWriter::Dec(can->GetQuartzFreqECU()) + " " + DumpWriter::Hex(can->GetBtr0()) + " " +
           DumpWriter::Hex(can->GetBtr1()));
    w.End("CAN_PARAM");
  }
  if (tp.HasBaudrate()) w.Tag("BAUDRATE", DumpWriter::Dec(tp.GetBaudrate()));
  if (tp.HasSamplePoint()) w.Tag("SAMPLE_POINT", DumpWriter::Dec(tp.GetSamplePoint()));
  if (tp.HasSampleRate()) w.Tag("SAMPLE_RATE", DumpWriter::Dec(tp.GetSampleRate()));
  if (tp.HasBTLCycles()) w.Tag("BTL_CYCLES", DumpWriter::Dec(tp.GetBTLCycles()));
  if (tp.HasSJW()) w.Tag("SJW", DumpWriter::Dec(tp.GetSJW()));
  if (tp.HasSyncEdge())
    w.Tag("SYNC_EDGE", tp.GetSyncEdge() == QVCCPSyncEdgeDual ? "DUAL" : "SINGLE");
  if (tp.HasDAQMode()) {
    w.Tag("DAQ_MODE", tp.GetDAQMode() == QVCCPDAQModeAlternating ? "ALTERNATING" : "BURST");
  }
  if (tp.IsBytesOnly()) w.Line("BYTES_ONLY");
  if (tp.IsResumeSupported()) w.Line("RESUME_SUPPORTED");
  if (tp.IsStoreSupported()) w.Line("STORE_SUPPORTED");
  if (tp.HasConsistency()) {
    w.Tag("CONSISTENCY", tp.GetConsistency() == QVCCPConsistencyDAQ ? "DAQ" : "ODT");
  }
  if (tp.HasAddressExtension()) {
    w.Tag("ADDRESS_EXTENSION", tp.GetAddressExtension() == QVCCPAddrExtDAQ ? "DAQ" : "ODT");
  }
  if (const QVCIFDataCCPChecksumParam* param = tp.GetCheckSumParam()) {
    w.Begin("CHECKSUM_PARAM");
    w.Line(DumpWriter::Hex(param->GetCalcProc()) + " " +
           DumpWriter::Hex(param->GetMaxBlockLength()));
    if (param->HasChecksumCalc()) {
      w.Tag("CHECKSUM_CALCULATION", param->GetChecksumCalc() == QVCCPChkSumCalcActivePage
                                        ? "ACTIVE_PAGE"
                                        : "BIT_OR_WITH_OPT_PAGE");
    }
    w.End("CHECKSUM_PARAM");
  }
  // Defined pages, then optional commands, are written in stored order, with each command in hex.
  for (int i = 0; i < tp.GetNumberOfDefinedPages(); ++i)
    DumpDefinedPages(w, *tp.GetDefinedPagesByIdx(i));
  for (std::uint32_t command : tp.GetOptionalCmds())
    w.Tag("OPTIONAL_CMD", DumpWriter::Hex(command));
}

// The first line holds six positional values: byte order in decimal and the other five in hex. The
// tagged part follows it.
void DumpTPBlob(DumpWriter& w, const QVCIFDataCCPTPBlob& tp) {
  w.Begin("TP_BLOB");
  w.Line(DumpWriter::Hex(tp.GetCCPVersion()) + " " + DumpWriter::Hex(tp.GetBlobVersion()) + " " +
         DumpWriter::Hex(tp.GetCANMessIDMaster()) + " " + DumpWriter::Hex(tp.GetCANMessIDSlave()) +
         " " + DumpWriter::Hex(tp.GetStationAddress()) + " " + DumpWriter::Dec(tp.GetByteOrder()));
  DumpTPBlobTags(w, tp);
  w.End("TP_BLOB");
}

// Writes a comment line with the descriptor first, then the block. Inside it the sections come in
// a fixed order: sources, rasters, event groups, SEED_KEY, CHECKSUM, TP_BLOB, then address
// mappings.
void DumpCcp(DumpWriter& w, const QVCIFDataCCP& model) {
  w.Comment("descriptor " + DumpWriter::Quoted(model.GetIFDataName()) + " " +
            DumpWriter::Quoted(model.GetIFDataBlock()));
  w.Begin("IF_DATA ASAP1B_CCP");
  for (int i = 0; i < model.GetNumberOfSources(); ++i) DumpSource(w, *model.GetSourceByIdx(i));
  for (int i = 0; i < model.GetNumberOfRasters(); ++i) DumpRaster(w, *model.GetRasterByIdx(i));
  for (int i = 0; i < model.GetNumberOfEventGroups(); ++i) {
    DumpEventGroup(w, *model.GetEventGroupByIdx(i));
  }
  // The three DLL names each go on a quoted line of their own, in CAL, DAQ, PGM order.
  if (const QVCIFDataCCPSeedKey* key = model.GetSeedKey()) {
    w.Begin("SEED_KEY");
    w.Line(DumpWriter::Quoted(key->GetCALDll()));
    w.Line(DumpWriter::Quoted(key->GetDAQDll()));
    w.Line(DumpWriter::Quoted(key->GetPGMDll()));
    w.End("SEED_KEY");
  }
  if (const QVCIFDataCCPChecksum* checksum = model.GetChecksum()) {
    w.Begin("CHECKSUM");
    w.Line(DumpWriter::Quoted(checksum->GetChecksumDllName()));
    w.End("CHECKSUM");
  }
  if (const QVCIFDataCCPTPBlob* tp = model.GetTPBlob()) DumpTPBlob(w, *tp);
  // Each address mapping becomes a single Tag line of three hex values: source, destination and
  // length.
  for (int i = 0; i < model.GetNumberOfAddressMappings(); ++i) {
    const QVCIFDataAddressMapping& m = *model.GetAddressMappingByIdx(i);
    w.Tag("ADDRESS_MAPPING", DumpWriter::Hex(m.GetSourceAddress()) + " " +
                                 DumpWriter::Hex(m.GetDestinationAddress()) + " " +
                                 DumpWriter::Hex(m.GetLength()));
  }
  w.End("IF_DATA");
}

}  // namespace
}  // namespace ifdata

// The text is built in a local string and swapped into `text` only after the whole dump succeeds,
// so on failure `text` keeps its old contents. Any exception, such as std::bad_alloc while a
// string grows, is reported as QVIFDataOutOfMemory.
int QVDumpIFData(const QVCIFDataCCP& model, std::string& text) {
  try {
    std::string out;
    ifdata::DumpWriter writer(out);
    ifdata::DumpCcp(writer, model);
    text.swap(out);
  } catch (...) {
    return QVIFDataOutOfMemory;
  }
  return QVIFDataOk;
}
