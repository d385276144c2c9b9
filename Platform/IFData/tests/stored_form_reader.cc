/*
 * Reads an IF_DATA object stored through the qvddapi object API back into a CCP model or a NUX
 * device model. ReadStoredCcp and ReadStoredNux walk the object's direct children: source-blob
 * children become sources, and IF_DATA-section children are sent, by a substring of their names,
 * to the reader for that section. A Section wrapper reads one child's properties as text and keeps
 * a sticky failure flag. Each reader therefore fills a local section object, checks Ok(), and only
 * then hands it to the model's setter. A failed read or setter makes the call return -1, and no
 * later child is read, but whatever was added before the failure stays in the model.
 */
#include "stored_form_reader.h"

#include <cstdlib>
#include <cstring>
#include <string>

using namespace qvddapi;

namespace qvifdata_test {

namespace {

// Gives the object's name, or empty text when GetName fails or yields null. The buffer is passed
// to DDAPIHeapFree whether or not the read succeeded.
std::string NameOf(const QVCDDObject& object) {
  char* name = nullptr;
  std::string result;
  if (object.GetName(&name) == DD_OK && name) result = name;
  DDAPIHeapFree(name);
  return result;
}

// The properties of one section, read as the readers read them.
class Section {
 public:
  // ok_ starts true and turns false at the first failed property read. Nothing in Section sets it
  // back after a required read fails.
  explicit Section(QVCDDObject object) : object_(object) {}

  // Presence test for flag-like properties. A missing one is not an error, so the earlier ok_ is
  // restored after the probe.
  bool Has(const char* name) const {
    const bool ok = ok_;
    std::string text;
    const bool present = Text(name, &text);
    ok_ = ok;
    return present;
  }
  // A null value counts as empty text. A failed read clears ok_ and leaves *text untouched.
  bool Text(const char* name, std::string* text) const {
    char* value = nullptr;
    if (object_.ReadStringFromDDK(name, &value) != DD_OK) {
      ok_ = false;
      return false;
    }
    *text = value ? value : "";
    DDAPIHeapFree(value);
    return true;
  }
  // For a required string, a failed read gives empty text and marks the section as not ok.
  std::string Str(const char* name) const {
    std::string text;
    (void)Text(name, &text);
    return text;
  }
  // Numbers drop a leading word and its blank, as the readers do.
  long Num(const char* name, int base) const {
    // For example, "DAQ 12" read in base 10 becomes "12" and then 12; text with no blank is parsed
    // whole. Text that is not a number gives 0 from strtol or strtoul.
    std::string text = Str(name);
    const std::size_t blank = text.find(' ');
    if (blank != std::string::npos) text.erase(0, blank + 1);
    // Hex goes through strtoul, so values with the top bit set, such as 0xC0001000, are read as
    // unsigned before the cast.
    return base == 16 ? static_cast<long>(std::strtoul(text.c_str(), nullptr, 16))
                      : std::strtol(text.c_str(), nullptr, 10);
  }
  // Optional: `apply` runs only when the property is there.
  template <class F>
  void Opt(const char* name, F apply) const {
    // A missing optional property leaves Ok() as it was before the call.
    const bool ok = ok_;
    std::string text;
    if (Text(name, &text)) apply(text);
    ok_ = ok;
  }
  template <class F>
  void List(const char* base, int number_base, F add) const {
    for (int i = 0;; ++i) {
      std::string name = base;
      if (i > 0) name += "(#" + std::to_string(i + 1) + ")";
      const bool ok = ok_;
      std::string text;
      // A missing entry ends the list without failing the section.
      if (!Text(name.c_str(), &text)) {
        ok_ = ok;
        return;
      }
      add(Num(name.c_str(), number_base));
      // An empty value is still passed on, as 0 from Num, and then ends the list.
      if (text.empty()) return;
    }
  }
  bool Ok() const { return ok_; }
  const QVCDDObject& Object() const { return object_; }

 private:
  QVCDDObject object_;
  // mutable, so that the const read methods can record failures.
  mutable bool ok_ = true;
};

// Sections are chosen by substring, so a child name only has to contain the section keyword.
bool Contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

// Maps a stored scaling code onto the model's unit number. Codes -6 to -1 become code+6, so -3
// becomes 3. Codes 0 to 3 become 6, 8, 9 and 10; 100, 110 and 120 become 100, 101 and 102; 200 and
// 300 both become 103; 400 and 500 become 998 and 999; any other code becomes 1000.
int ScalingUnitOf(std::int32_t code) {
  switch (code) {
    case -6:
    case -5:
    case -4:
    case -3:
    case -2:
    case -1:
      return code + 6;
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

template <class F>
void ForChildren(const QVCDDObject& parent, DDKind kind, F visit) {
  // Visits the direct children of the given kind in index order, passing each child with its name;
  // children of other kinds are skipped.
  for (std::uint32_t i = 0; i < parent.GetNumOfChildren(); ++i) {
    QVCDDObject child = parent.GetChildbyIdx(i);
    if (child.GetKind() == kind) visit(child, NameOf(child));
  }
}

bool ReadRateAndUnit(const QVCDDObject& source, std::int32_t* rate, int* unit) {
  double value = 0;
  std::int32_t code = 0;
  // Both properties are required. If either read fails, rate and unit are not written.
  if (source.ReadDoubleScalarFromDDK("Rate", &value) != DD_OK ||
      source.ReadInt32ScalarFromDDK("ScalingUnit", &code) != DD_OK)
    return false;
  *rate = static_cast<std::int32_t>(value);
  *unit = ScalingUnitOf(code);
  return true;
}

// ---- ASAP1B_CCP ----

bool ReadCcpSource(const QVCDDObject& entry, QVCIFDataCCP& model) {
  // The source is filled locally and handed to AddSource only at the end, so a failure before that
  // adds nothing for this entry.
  QVCIFDataCCPSource source;
  std::int32_t rate = 0;
  int unit = 0;
  if (!ReadRateAndUnit(entry, &rate, &unit)) return false;
  source.SetPeriodRate(rate);
  source.SetBasicScalingUnit(unit);
  Section s(entry);
  (void)source.SetDAQListName(s.Str("SourceBlobName").c_str());
  s.Opt("DisplayIdentifier",
        [&](const std::string& t) { (void)source.SetDisplayIdentifier(t.c_str()); });
  if (!s.Ok()) return false;
  // Only the first child is read, as the QP_BLOB; any further children are ignored.
  if (entry.GetNumOfChildren() > 0) {
    Section q(entry.GetChildbyIdx(0));
    QVCIFDataCCPQPBlob qp;
    qp.SetDAQListNo(static_cast<std::int32_t>(q.Num("NumberOfDAQList", 10)));
    q.Opt("LengthOfDAQList",
          [&](const std::string&) { qp.SetLENGTH(q.Num("LengthOfDAQList", 10)); });
    // A flag property that is present with non-empty text turns the flag on, one that is present
    // but empty turns it off, and an absent one leaves the default.
    q.Opt("CANIDVariable", [&](const std::string& t) { qp.SetIsCAN_ID_VARIABLE(!t.empty()); });
    q.Opt("ReductionAllowed", [&](const std::string& t) { qp.SetIsREDUCTION_ALLOWED(!t.empty()); });
    q.Opt("CANIDFixed", [&](const std::string&) { qp.SetCAN_ID_FIXED(q.Num("CANIDFixed", 16)); });
    // FIRST_PID is read in decimal and kept to its low byte, so 300 becomes 44.
    q.Opt("FirstPID", [&](const std::string&) { qp.SetFIRST_PID(q.Num("FirstPID", 10) & 0xFF); });
    // Raster numbers are cut to a byte; exclusive numbers are passed on as int.
    q.List("Raster", 10, [&](long v) { (void)qp.AddRASTER(v & 0xFF); });
    q.List("Exclusive", 10, [&](long v) { (void)qp.AddEXCLUSIVE(static_cast<int>(v)); });
    if (!q.Ok()) return false;
    (void)source.SetQP_BLOB(&qp);
  }
  return model.AddSource(&source) == 0;
}

// The five numbered properties are required and checked before the flags. Each flag is only
// whether its property exists, so Has is used and absence is no error.
bool ReadDefinedPage(const Section& s, QVCIFDataCCPTPBlob& tp) {
  QVCIFDataCCPDefinedPages page;
  page.SetMemPageNo(s.Num("MemPageNo", 10));
  (void)page.SetMemPageName(s.Str("MemPageName").c_str());
  page.SetMemPageAddrExt(s.Num("MemPageAddrExt", 10));
  page.SetMemPageBaseAddr(s.Num("MemPageBaseAddr", 16));
  // MemPageLen is read in decimal, while the base address is read in hex.
  page.SetMemPageLength(s.Num("MemPageLen", 10));
  if (!s.Ok()) return false;
  page.SetIsMemTypeRAM(s.Has("RAM"));
  page.SetIsMemTypeROM(s.Has("ROM"));
  page.SetIsMemTypeFLASH(s.Has("Flash"));
  page.SetIsMemTypeEPROM(s.Has("EEPROM"));
  page.SetIsRAMInitByECU(s.Has("RAMInitByECU"));
  page.SetIsRAMInitByTOOL(s.Has("RAMInitByTool"));
  page.SetIsAutoFLASHBack(s.Has("AutoFlashBack"));
  page.SetIsFLASHBack(s.Has("FlashBack"));
  page.SetIsDEFAULT(s.Has("Default"));
  return tp.AddDefinedPages(&page) == 0;
}

// Sends a TP_BLOB child to its reader by name. A child with no recognised name is skipped and
// counts as success.
bool ReadTPChild(const Section& c, const std::string& name, QVCIFDataCCPTPBlob& tp) {
  if (Contains(name, "CAN_PARAM")) {
    QVCIFDataCCPCanParam can;
    can.SetQuartzFreqECU(c.Num("QuartzFreqECU", 10));
    // The Btr values are read in hex and kept to their low byte.
    can.SetBtr0(c.Num("Btr0", 16) & 0xFF);
    can.SetBtr1(c.Num("Btr1", 16) & 0xFF);
    return c.Ok() && tp.SetCanParam(&can) == 0;
  }
  if (Contains(name, "CHECKSUM_PARAM")) {
    QVCIFDataCCPChecksumParam sum;
    sum.SetCalcProc(c.Num("CalculationProcedure", 16));
    sum.SetMaxBlockLength(c.Num("MaxBlockLength", 16));
    if (!c.Ok()) return false;
    // Text containing ACTIVE_PAGE gives 0 and any other text gives 1; an absent property keeps the
    // default.
    c.Opt("ChecksumCalculation",
          [&](const std::string& t) { sum.SetChecksumCalc(Contains(t, "ACTIVE_PAGE") ? 0 : 1); });
    return tp.SetCheckSumParam(&sum) == 0;
  }
  if (Contains(name, "DEFINED_PAGES")) return ReadDefinedPage(c, tp);
  return true;
}

// The six leading numbers are required and checked before any optional one. Only ByteOrder is read
// in decimal.
bool ReadCcpTPBlob(const Section& s, QVCIFDataCCP& model) {
  QVCIFDataCCPTPBlob tp;
  tp.SetCCPVersion(s.Num("CCPVersion", 16));
  tp.SetBlobVersion(s.Num("BlobVersion", 16));
  tp.SetCANMessIDMaster(s.Num("CANMessIDMaster", 16));
  tp.SetCANMessIDSlave(s.Num("CANMessIDSlave", 16));
  tp.SetStationAddress(s.Num("CCPStationAddress", 16));
  tp.SetByteOrder(s.Num("ByteOrder", 10));
  if (!s.Ok()) return false;
  s.Opt("Baudrate", [&](const std::string&) { tp.SetBaudrate(s.Num("Baudrate", 10)); });
  s.Opt("SamplePoint",
        [&](const std::string&) { tp.SetSamplePoint(s.Num("SamplePoint", 10) & 0xFF); });
  s.Opt("SampleRate",
        [&](const std::string&) { tp.SetSampleRate(s.Num("SampleRate", 10) & 0xFF); });
  s.Opt("BTLCycles", [&](const std::string&) { tp.SetBTLCycles(s.Num("BTLCycles", 10) & 0xFF); });
  s.Opt("SJWParameter", [&](const std::string&) { tp.SetSJW(s.Num("SJWParameter", 10) & 0xFF); });
  // Options are chosen by substring: SyncEdge containing DUAL gives 1, and DAQMode containing
  // ALTERNATING gives 0. Consistency and AddressExtension containing DAQ give 0; any other text
  // gives the other value.
  s.Opt("SyncEdge", [&](const std::string& t) { tp.SetSyncEdge(Contains(t, "DUAL") ? 1 : 0); });
  s.Opt("DAQMode",
        [&](const std::string& t) { tp.SetDAQMode(Contains(t, "ALTERNATING") ? 0 : 1); });
  s.Opt("BytesOnly", [&](const std::string& t) { tp.SetBytesOnly(!t.empty()); });
  s.Opt("ResumeSupported", [&](const std::string& t) { tp.SetResumeSupported(!t.empty()); });
  s.Opt("StoreSupported", [&](const std::string& t) { tp.SetStoreSupported(!t.empty()); });
  s.Opt("Consistency",
        [&](const std::string& t) { tp.SetConsistency(Contains(t, "DAQ") ? 0 : 1); });
  s.Opt("AddressExtension",
        [&](const std::string& t) { tp.SetAddressExtension(Contains(t, "DAQ") ? 0 : 1); });
  // Optional commands are read in hex through the list form OptionalCommand, OptionalCommand(#2),
  // and so on.
  s.List("OptionalCommand", 16, [&](long v) { (void)tp.AddOptionalCmd(v); });
  bool ok = true;
  // Nested sections go onto the local TP_BLOB before it is handed to the model, so the model's
  // copy holds them; after the first failing child, the remaining children are not read.
  ForChildren(s.Object(), DDKind::IFDataSection, [&](QVCDDObject child, const std::string& name) {
    ok = ok && ReadTPChild(Section(child), name, tp);
  });
  return ok && model.SetTPBlob(&tp) == 0;
}

// The tests run in order and the first substring match wins. The TP_BLOB match uses the mixed-case
// "TP_Blob". A section matching none of the names is skipped as a success.
bool ReadCcpSection(const Section& s, const std::string& name, QVCIFDataCCP& model) {
  if (Contains(name, "RASTER")) {
    QVCIFDataCCPRaster raster;
    (void)raster.SetName(s.Str("Name").c_str());
    (void)raster.SetShortName(s.Str("ShortName").c_str());
    raster.SetRasterID(s.Num("RasterID", 10) & 0xFF);
    raster.SetUnit(s.Num("Unit", 10));
    raster.SetRate(s.Num("Rate", 10));
    s.List("Exclusive", 10, [&](long v) { (void)raster.AddEXCLUSIVE(v & 0xFF); });
    return s.Ok() && model.AddRaster(&raster) == 0;
  }
  // Reached only by names without RASTER, since the raster test runs first.
  if (Contains(name, "CHECKSUM")) {
    QVCIFDataCCPChecksum checksum;
    (void)checksum.SetChecksumDllName(s.Str("ChecksumDll").c_str());
    return s.Ok() && model.SetChecksum(&checksum) == 0;
  }
  if (Contains(name, "SEED_KEY")) {
    QVCIFDataCCPSeedKey seed_key;
    (void)seed_key.SetCALDll(s.Str("CalDll").c_str());
    (void)seed_key.SetDAQDll(s.Str("DaqDll").c_str());
    (void)seed_key.SetPGMDll(s.Str("PgmDll").c_str());
    return s.Ok() && model.SetSeedKey(&seed_key) == 0;
  }
  if (Contains(name, "TP_Blob")) return ReadCcpTPBlob(s, model);
  if (Contains(name, "EVENT_GROUP")) {
    QVCIFDataCCPEventGroup group;
    (void)group.SetName(s.Str("Name").c_str());
    (void)group.SetShortName(s.Str("ShortName").c_str());
    s.List("Raster", 10, [&](long v) { (void)group.AddRaster(v & 0xFF); });
    return s.Ok() && model.AddEventGroup(&group) == 0;
  }
  // All three mapping values are read in hex.
  if (Contains(name, "ADDRESS_MAPPING")) {
    QVCIFDataAddressMapping mapping;
    mapping.SetSourceAddress(s.Num("SourceAddress", 16));
    mapping.SetDestinationAddress(s.Num("DestinationAddress", 16));
    mapping.SetLength(s.Num("Length", 16));
    return s.Ok() && model.AddAddressMapping(&mapping) == 0;
  }
  return true;
}

// ---- NUX ----

bool ReadNuxSource(const QVCDDObject& entry, bool plo, QVDDCIFDataNUXBase& model) {
  // Follows the same flow as the CCP source, but fills a NUX source and works through the base
  // class, so it serves both devices.
  QVDDCIFDataNUXSource source;
  std::int32_t rate = 0;
  int unit = 0;
  if (!ReadRateAndUnit(entry, &rate, &unit)) return false;
  source.PeriodRate = rate;
  source.ScalingUnit = unit;
  Section s(entry);
  (void)source.SetRasterName(s.Str("SourceBlobName").c_str());
  // The trigger type is read only for device 1; device 0 keeps the default.
  if (plo) source.TriggerType = s.Num("TriggerType", 10);
  if (!s.Ok()) return false;
  if (entry.GetNumOfChildren() > 0) {
    // As for CCP, only the first child is read, as the QP_BLOB. Its three numbers are decimal,
    // read with strtol, so a negative AddressExtension stays negative.
    Section q(entry.GetChildbyIdx(0));
    QVCIFDataNUXQPBlob qp;
    qp.ServiceID = q.Num("ServiceID", 10);
    qp.AddressTableFormat = q.Num("AddressTableFormat", 10);
    qp.AddressExtension = q.Num("AddressExtension", 10);
    if (!q.Ok()) return false;
    (void)source.SetQPBlob(&qp);
  }
  return model.AddSource(&source) == 0;
}

bool ReadNuxTPChild(const Section& c, const std::string& name, bool plo, QVCIFDataNUXTPBlob& tp) {
  if (Contains(name, "QUORVEL_SERVICES")) {
    QVCIFDataNUXQuorvelServices v;
    v.MemBlockStartAddress = c.Num("MemBlockStartAddress", 16);
    v.MemBlockLength = c.Num("MemBlockLength", 16);
    v.ServiceConfigSectionOffset = c.Num("ServiceConfigSectionOffset", 16);
    v.MaxNumberOfServices = c.Num("MaxNumberOfServices", 10);
    v.EnableSupport64Bit = c.Num("EnableSupport64Bit", 10);
    v.EnableSupport32Bit = c.Num("EnableSupport32Bit", 10);
    v.EnableSupport16Bit = c.Num("EnableSupport16Bit", 10);
    v.EnableSupport8Bit = c.Num("EnableSupport8Bit", 10);
    v.EnableSupportBlockCopy = c.Num("EnableSupportBlockCopy", 10);
    v.MaxNumberOfSubInterrupts = c.Num("MaxNumberOfSubInterrupts", 10);
    // NumberOfBitsPerSubInterrupt and the optional mailbox size are read only for device 1. Given
    // is set with the size, matching what a text parse yields.
    if (plo) {
      v.NumberOfBitsPerSubInterrupt = c.Num("NumberOfBitsPerSubInterrupt", 10);
      c.Opt("MailboxParamSize", [&](const std::string&) {
        v.MailboxParamSize = c.Num("MailboxParamSize", 16);
        v.MailboxParamSizeGiven = 1;
      });
    }
    return c.Ok() && tp.SetQuorvelServices(&v) == 0;
  }
  // These two child names are matched together with their "(A2ML_STRUCT)" suffix, unlike the other
  // names.
  if (Contains(name, "CODE_CHK(A2ML_STRUCT)")) {
    QVCIFDataNUXCodeChk v;
    v.CodeAddressInParameters = c.Num("CodeAddressInParameters", 16);
    v.CodeLengthInParameters = c.Num("CodeLengthInParameters", 16);
    v.CodeAddressInDAQRAM = c.Num("CodeAddressInDAQRAM", 16);
    v.CodeLengthInDAQRAM = c.Num("CodeLengthInDAQRAM", 16);
    return c.Ok() && tp.SetCodeChk(&v) == 0;
  }
  if (Contains(name, "INTERNAL_DAQ_INFO(A2ML_STRUCT)")) {
    QVCIFDataNUXInternalDAQInfo v;
    v.MaxNumberOfDAQLists = c.Num("MaxNumberOfDAQLists", 10);
    v.NumberOfEntries = c.Num("NumberOfEntries", 10);
    return c.Ok() && tp.SetPLOInternalDAQInfo(&v) == 0;
  }
  // The command service and the config data are handed over by reference, not by pointer.
  if (Contains(name, "QUORVEL_CMD_SERVICE")) {
    QVCIFDataNUXQuorvelCmdService v;
    v.MailboxAddress = c.Num("MailboxAddress", 16);
    c.Opt("MailboxParamSize",
          [&](const std::string&) { v.MailboxParamSize = c.Num("MailboxParamSize", 16); });
    return c.Ok() && tp.SetPLOQuorvelCmdService(v) == 0;
  }
  if (Contains(name, "VARIABLE_NUX_CONFIG_DATA")) {
    QVCIFDataNUXVarNUXConfigData v;
    v.Version = c.Num("Version", 16);
    // The list is stored as one string: the first word is dropped, then each blank-separated token
    // is read in hex, so "L 1 2 FFFFFFFF" gives 1, 2 and 0xFFFFFFFF. Two blanks in a row produce
    // an empty token, which adds a 0.
    c.Opt("VariableNUXConfigList", [&](const std::string& t) {
      const std::size_t blank = t.find(' ');
      std::string rest = blank == std::string::npos ? t : t.substr(blank + 1);
      while (!rest.empty()) {
        const std::size_t next = rest.find(' ');
        const std::string token = rest.substr(0, next);
        rest = next == std::string::npos ? "" : rest.substr(next + 1);
        (void)v.AddVariableNUXCfgElement(std::strtoul(token.c_str(), nullptr, 16));
      }
    });
    return c.Ok() && tp.SetPLOVarNUXConfigData(v) == 0;
  }
  return true;
}

bool ReadNuxTPBlob(const Section& s, bool plo, QVDDCIFDataNUXBase& model) {
  QVCIFDataNUXTPBlob tp;
  tp.Version = s.Num("Version", 16);
  tp.StartAddressHardwareVars = s.Num("StartAddressHardwareVars", 16);
  tp.LengthSpecialVar = s.Num("LengthSpecialVar", 16);
  tp.TriggerAddress = s.Num("TriggerAddress", 16);
  (void)tp.SetDeviceName(s.Str("DeviceName").c_str());
  (void)tp.SetDeviceType(s.Str("DeviceType").c_str());
  (void)tp.SetDeviceComment(s.Str("DeviceComment").c_str());
  (void)tp.SetECUName(s.Str("ECUName").c_str());
  (void)tp.SetECUDescription(s.Str("ECUDescription").c_str());
  tp.ServiceType = s.Num("ServiceType", 10);
  // ok is taken only after the scalar fields and the five strings have been read, so a failure
  // among them stops the children from being read.
  bool ok = s.Ok();
  ForChildren(s.Object(), DDKind::IFDataSection, [&](QVCDDObject child, const std::string& name) {
    ok = ok && ReadNuxTPChild(Section(child), name, plo, tp);
  });
  return ok && model.SetTPBlob(&tp) == 0;
}

}  // namespace

// Returns 0 on success. It returns -1 if the handle is not valid or if any read or setter fails.
// All sources are read before any section.
int ReadStoredCcp(DDHandle if_data, QVCIFDataCCP& model) {
  QVCDDIFData object(if_data);
  bool ok = object.IsValid();
  ForChildren(object, DDKind::SourceBlob, [&](QVCDDObject entry, const std::string&) {
    ok = ok && ReadCcpSource(entry, model);
  });
  ForChildren(object, DDKind::IFDataSection, [&](QVCDDObject child, const std::string& name) {
    ok = ok && ReadCcpSection(Section(child), name, model);
  });
  return ok ? 0 : -1;
}

int ReadStoredNux(DDHandle if_data, QVDDCIFDataNUXBase& model) {
  QVCDDIFData object(if_data);
  // The layout comes from the device the model already selected. Any device other than 1,
  // including -1, is read with the device-0 layout.
  const bool plo = model.GetCurrentDevice() == 1;
  bool ok = object.IsValid();
  ForChildren(object, DDKind::SourceBlob, [&](QVCDDObject entry, const std::string&) {
    ok = ok && ReadNuxSource(entry, plo, model);
  });
  ForChildren(object, DDKind::IFDataSection, [&](QVCDDObject child, const std::string& name) {
    // Only the TP_Blob section is read for NUX; every other section is ignored.
    if (Contains(name, "TP_Blob")) ok = ok && ReadNuxTPBlob(Section(child), plo, model);
  });
  return ok ? 0 : -1;
}

}  // namespace qvifdata_test
