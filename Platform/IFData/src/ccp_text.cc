// The reader of ASAP1B_CCP IF_DATA text. Each function reads one rule of the
// CCP 2.1 A2ML (quoted above it) into a section object and hands it to its
// parent through the parent's Set.../Add... operation.
#include "ccp_text.h"

#include <string>
#include <vector>

#include "text_grammar.h"

namespace ifdata {
namespace {

// Keyword lists for the enum tags of TP_BLOB, handed to ReadEnum. kDAQOrODT serves both
// CONSISTENCY and ADDRESS_EXTENSION.
const std::vector<std::string_view> kSyncEdges = {"SINGLE", "DUAL"};
const std::vector<std::string_view> kDAQModes = {"ALTERNATING", "BURST"};
const std::vector<std::string_view> kDAQOrODT = {"DAQ", "ODT"};
// Listed in the order of the quoted A2ML values, ACTIVE_PAGE = 0 and BIT_OR_WITH_OPT_PAGE = 1.
const std::vector<std::string_view> kChecksumCalcs = {"ACTIVE_PAGE", "BIT_OR_WITH_OPT_PAGE"};

// Reads "TAG value" for a tag already seen: takes the tag, then the value.
template <class ReadValue>
TagResult TagValue(TextReader& reader, ReadValue read_value) {
  (void)reader.Next();
  // The caller has only checked the word with AtWord, so Next consumes the tag before read_value
  // reads its argument. A tag without an argument passes a lambda that just sets a flag and yields
  // true.
  return read_value() ? TagResult::kRead : TagResult::kFailed;
}

// QP_BLOB struct { uint; taggedstruct { "LENGTH" uint; "CAN_ID_VARIABLE";
//   "CAN_ID_FIXED" ulong; ("RASTER" uchar)*; ("EXCLUSIVE" int)*;
//   "REDUCTION_ALLOWED"; "FIRST_PID" uchar; }; }
bool ReadQPBlob(TextReader& reader, QVCIFDataCCPSource& source) {
  // The QP_BLOB is built in a local and copied into the source only once its whole block has been
  // read.
  QVCIFDataCCPQPBlob qp;
  return ReadBlock(reader, "QP_BLOB", [&] {
    std::int32_t no = 0;
    // The DAQ list number is the untagged first value and must come before any tag.
    if (!reader.ReadI32("QP_BLOB DAQ list number", no)) return false;
    qp.SetDAQListNo(no);
    bool ok = ReadTags(reader, "QP_BLOB", [&] {
      std::int32_t i32 = 0;
      std::uint32_t u32 = 0;
      std::uint8_t u8 = 0;
      if (reader.AtWord("LENGTH")) {
        // The setters return nothing, so each is joined with true by the comma operator. The &&
        // then calls the setter only after the value was read.
        return TagValue(reader,
                        [&] { return reader.ReadI32("LENGTH", i32) && (qp.SetLENGTH(i32), true); });
      }
      if (reader.AtWord("CAN_ID_VARIABLE")) {
        return TagValue(reader, [&] { return qp.SetIsCAN_ID_VARIABLE(1), true; });
      }
      if (reader.AtWord("CAN_ID_FIXED")) {
        return TagValue(reader, [&] {
          return reader.ReadU32("CAN_ID_FIXED", u32) && (qp.SetCAN_ID_FIXED(u32), true);
        });
      }
      // RASTER and EXCLUSIVE may repeat and add a value each time. A repeated LENGTH, CAN_ID_FIXED
      // or FIRST_PID just calls its setter again, so the last value counts.
      if (reader.AtWord("RASTER")) {
        return TagValue(
            reader, [&] { return reader.ReadU8("RASTER", u8) && (Check(qp.AddRASTER(u8)), true); });
      }
      if (reader.AtWord("EXCLUSIVE")) {
        return TagValue(reader, [&] {
          return reader.ReadI32("EXCLUSIVE", i32) && (Check(qp.AddEXCLUSIVE(i32)), true);
        });
      }
      if (reader.AtWord("REDUCTION_ALLOWED")) {
        return TagValue(reader, [&] { return qp.SetIsREDUCTION_ALLOWED(1), true; });
      }
      if (reader.AtWord("FIRST_PID")) {
        return TagValue(
            reader, [&] { return reader.ReadU8("FIRST_PID", u8) && (qp.SetFIRST_PID(u8), true); });
      }
      // Any other word goes back to ReadTags as unknown.
      return TagResult::kUnknown;
    });
    // An incomplete QP_BLOB is never set on the source.
    if (ok) Check(source.SetQP_BLOB(&qp));
    return ok;
  });
}

// block "SOURCE" struct { struct { char[101]; int; long; };
//   taggedstruct { "DISPLAY_IDENTIFIER" char[32]; block "QP_BLOB" ...; }; }
bool ReadSource(TextReader& reader, QVCIFDataCCP& model) {
  // The source is filled locally and added to the model only when ReadBlock succeeds, so a failed
  // SOURCE adds nothing.
  QVCIFDataCCPSource source;
  bool ok = ReadBlock(reader, "SOURCE", [&] {
    std::string name;
    std::int32_t unit = 0;
    std::int32_t rate = 0;
    // Name, scaling unit and rate come in this order before any tag; if one fails, the setters
    // below are skipped.
    if (!reader.ReadText("SOURCE name", name) || !reader.ReadI32("SOURCE scaling unit", unit) ||
        !reader.ReadI32("SOURCE rate", rate))
      return false;
    Check(source.SetDAQListName(name.c_str()));
    source.SetBasicScalingUnit(unit);
    source.SetPeriodRate(rate);
    return ReadTags(reader, "SOURCE", [&] {
      if (reader.AtWord("DISPLAY_IDENTIFIER")) {
        return TagValue(reader, [&] {
          std::string identifier;
          return reader.ReadText("DISPLAY_IDENTIFIER", identifier) &&
                 (Check(source.SetDisplayIdentifier(identifier.c_str())), true);
        });
      }
      // QP_BLOB is a nested /begin block, so it is matched with AtBegin and read whole by
      // ReadQPBlob.
      if (reader.AtBegin("QP_BLOB")) {
        return ReadQPBlob(reader, source) ? TagResult::kRead : TagResult::kFailed;
      }
      return TagResult::kUnknown;
    });
  });
  if (ok) Check(model.AddSource(&source));
  return ok;
}

// block "RASTER" struct { char[101]; char[9]; uchar; int; long;
//   taggedstruct { ("EXCLUSIVE" uchar)*; }; }
bool ReadRaster(TextReader& reader, QVCIFDataCCP& model) {
  QVCIFDataCCPRaster raster;
  bool ok = ReadBlock(reader, "RASTER", [&] {
    std::string name;
    std::string short_name;
    std::uint8_t id = 0;
    std::int32_t unit = 0;
    std::int32_t rate = 0;
    if (!reader.ReadText("RASTER name", name) ||
        !reader.ReadText("RASTER short name", short_name) || !reader.ReadU8("RASTER id", id) ||
        !reader.ReadI32("RASTER scaling unit", unit) || !reader.ReadI32("RASTER rate", rate))
      return false;
    Check(raster.SetName(name.c_str()));
    Check(raster.SetShortName(short_name.c_str()));
    raster.SetRasterID(id);
    raster.SetUnit(unit);
    raster.SetRate(rate);
    return ReadTags(reader, "RASTER", [&] {
      // RASTER takes only EXCLUSIVE tags, each adding one raster byte.
      if (!reader.AtWord("EXCLUSIVE")) return TagResult::kUnknown;
      return TagValue(reader, [&] {
        std::uint8_t other = 0;
        return reader.ReadU8("EXCLUSIVE", other) && (Check(raster.AddEXCLUSIVE(other)), true);
      });
    });
  });
  // Rasters, like sources and event groups, accumulate: each block read adds one more to the
  // model.
  if (ok) Check(model.AddRaster(&raster));
  return ok;
}

// block "EVENT_GROUP" struct { char[101]; char[9];
//   taggedstruct { ("RASTER" uchar)*; }; }
bool ReadEventGroup(TextReader& reader, QVCIFDataCCP& model) {
  QVCIFDataCCPEventGroup group;
  bool ok = ReadBlock(reader, "EVENT_GROUP", [&] {
    std::string name;
    std::string short_name;
    if (!reader.ReadText("EVENT_GROUP name", name) ||
        !reader.ReadText("EVENT_GROUP short name", short_name))
      return false;
    Check(group.SetName(name.c_str()));
    Check(group.SetShortName(short_name.c_str()));
    return ReadTags(reader, "EVENT_GROUP", [&] {
      if (!reader.AtWord("RASTER")) return TagResult::kUnknown;
      return TagValue(reader, [&] {
        std::uint8_t raster = 0;
        return reader.ReadU8("RASTER", raster) && (Check(group.AddRaster(raster)), true);
      });
    });
  });
  if (ok) Check(model.AddEventGroup(&group));
  return ok;
}

// block "SEED_KEY" struct { char[256]; char[256]; char[256]; }
bool ReadSeedKey(TextReader& reader, QVCIFDataCCP& model) {
  // The line is taken before ReadBlock moves on, so a note about a repeated SEED_KEY points at the
  // block's own start.
  int line = reader.Peek().line;
  QVCIFDataCCPSeedKey seed_key;
  bool ok = ReadBlock(reader, "SEED_KEY", [&] {
    std::string cal;
    std::string daq;
    std::string pgm;
    if (!reader.ReadText("SEED_KEY calibration library", cal) ||
        !reader.ReadText("SEED_KEY DAQ library", daq) ||
        !reader.ReadText("SEED_KEY programming library", pgm))
      return false;
    Check(seed_key.SetCALDll(cal.c_str()));
    Check(seed_key.SetDAQDll(daq.c_str()));
    Check(seed_key.SetPGMDll(pgm.c_str()));
    // SEED_KEY has no tagged part, so every word after the three library names is passed back to
    // ReadTags as unknown.
    return ReadTags(reader, "SEED_KEY", [] { return TagResult::kUnknown; });
  });
  if (!ok) return false;
  // Unlike the listed sections, a second SEED_KEY replaces the first, and the note records the
  // replacement.
  if (model.GetSeedKey() != nullptr) reader.Note(line, "SEED_KEY given again: the last one counts");
  Check(model.SetSeedKey(&seed_key));
  return true;
}

// block "CHECKSUM" struct { char[256]; }
bool ReadChecksum(TextReader& reader, QVCIFDataCCP& model) {
  int line = reader.Peek().line;
  QVCIFDataCCPChecksum checksum;
  bool ok = ReadBlock(reader, "CHECKSUM", [&] {
    std::string dll;
    if (!reader.ReadText("CHECKSUM library", dll)) return false;
    Check(checksum.SetChecksumDllName(dll.c_str()));
    return ReadTags(reader, "CHECKSUM", [] { return TagResult::kUnknown; });
  });
  if (!ok) return false;
  if (model.GetChecksum() != nullptr)
    reader.Note(line, "CHECKSUM given again: the last one counts");
  Check(model.SetChecksum(&checksum));
  return true;
}

// block "CAN_PARAM" struct { uint; uchar; uchar; }
bool ReadCanParam(TextReader& reader, QVCIFDataCCPTPBlob& tp_blob) {
  QVCIFDataCCPCanParam can;
  bool ok = ReadBlock(reader, "CAN_PARAM", [&] {
    std::uint32_t quartz = 0;
    std::uint8_t btr0 = 0;
    std::uint8_t btr1 = 0;
    if (!reader.ReadU32("CAN_PARAM quartz frequency", quartz) ||
        !reader.ReadU8("CAN_PARAM BTR0", btr0) || !reader.ReadU8("CAN_PARAM BTR1", btr1))
      return false;
    can.SetQuartzFreqECU(quartz);
    can.SetBtr0(btr0);
    can.SetBtr1(btr1);
    return ReadTags(reader, "CAN_PARAM", [] { return TagResult::kUnknown; });
  });
  // CAN_PARAM goes to the TP_BLOB being read, not to the model; it reaches the model only together
  // with that TP_BLOB.
  if (ok) Check(tp_blob.SetCanParam(&can));
  return ok;
}

// block "CHECKSUM_PARAM" struct { uint; ulong; taggedstruct {
//   "CHECKSUM_CALCULATION" enum { "ACTIVE_PAGE" = 0, "BIT_OR_WITH_OPT_PAGE" = 1 }; }; }
bool ReadChecksumParam(TextReader& reader, QVCIFDataCCPTPBlob& tp_blob) {
  QVCIFDataCCPChecksumParam param;
  bool ok = ReadBlock(reader, "CHECKSUM_PARAM", [&] {
    std::uint32_t procedure = 0;
    std::uint32_t length = 0;
    if (!reader.ReadU32("CHECKSUM_PARAM procedure", procedure) ||
        !reader.ReadU32("CHECKSUM_PARAM maximum block length", length))
      return false;
    param.SetCalcProc(procedure);
    param.SetMaxBlockLength(length);
    return ReadTags(reader, "CHECKSUM_PARAM", [&] {
      if (!reader.AtWord("CHECKSUM_CALCULATION")) return TagResult::kUnknown;
      return TagValue(reader, [&] {
        int calc = 0;
        return reader.ReadEnum("CHECKSUM_CALCULATION", kChecksumCalcs, calc) &&
               (param.SetChecksumCalc(calc), true);
      });
    });
  });
  if (ok) Check(tp_blob.SetCheckSumParam(&param));
  return ok;
}

// block "DEFINED_PAGES" struct { struct { uint; char[101]; uint; ulong; ulong; };
//   taggedstruct { "RAM"; "ROM"; "FLASH"; "EEPROM"; "RAM_INIT_BY_ECU";
//   "RAM_INIT_BY_TOOL"; "AUTO_FLASH_BACK"; "FLASH_BACK"; "DEFAULT"; }; }
bool ReadDefinedPages(TextReader& reader, QVCIFDataCCPTPBlob& tp_blob) {
  using Flag = void (QVCIFDataCCPDefinedPages::*)(int);
  // Each flag keyword maps to the member setter it switches on with 1. The tag loop below tries
  // them in this order and stops at the first AtWord match.
  static const std::pair<std::string_view, Flag> kFlags[] = {
      {"RAM", &QVCIFDataCCPDefinedPages::SetIsMemTypeRAM},
      {"ROM", &QVCIFDataCCPDefinedPages::SetIsMemTypeROM},
      {"FLASH", &QVCIFDataCCPDefinedPages::SetIsMemTypeFLASH},
      {"EEPROM", &QVCIFDataCCPDefinedPages::SetIsMemTypeEPROM},
      {"RAM_INIT_BY_ECU", &QVCIFDataCCPDefinedPages::SetIsRAMInitByECU},
      {"RAM_INIT_BY_TOOL", &QVCIFDataCCPDefinedPages::SetIsRAMInitByTOOL},
      {"AUTO_FLASH_BACK", &QVCIFDataCCPDefinedPages::SetIsAutoFLASHBack},
      {"FLASH_BACK", &QVCIFDataCCPDefinedPages::SetIsFLASHBack},
      {"DEFAULT", &QVCIFDataCCPDefinedPages::SetIsDEFAULT},
  };
  QVCIFDataCCPDefinedPages page;
  bool ok = ReadBlock(reader, "DEFINED_PAGES", [&] {
    std::int32_t no = 0;
    std::string name;
    std::int32_t extension = 0;
    std::uint32_t base = 0;
    std::uint32_t length = 0;
    // Page number, name, address extension, base address and length come in this order before any
    // flag.
    if (!reader.ReadI32("DEFINED_PAGES page number", no) ||
        !reader.ReadText("DEFINED_PAGES page name", name) ||
        !reader.ReadI32("DEFINED_PAGES address extension", extension) ||
        !reader.ReadU32("DEFINED_PAGES base address", base) ||
        !reader.ReadU32("DEFINED_PAGES length", length))
      return false;
    page.SetMemPageNo(no);
    Check(page.SetMemPageName(name.c_str()));
    page.SetMemPageAddrExt(extension);
    page.SetMemPageBaseAddr(base);
    page.SetMemPageLength(length);
    return ReadTags(reader, "DEFINED_PAGES", [&] {
      for (const auto& flag : kFlags) {
        const auto setter = flag.second;
        if (reader.AtWord(flag.first)) {
          // The flag is set through the member pointer; for example RAM calls
          // page.SetIsMemTypeRAM(1).
          return TagValue(reader, [&] { return (page.*setter)(1), true; });
        }
      }
      return TagResult::kUnknown;
    });
  });
  // DEFINED_PAGES may repeat, and each block read is handed to AddDefinedPages of the TP_BLOB.
  if (ok) Check(tp_blob.AddDefinedPages(&page));
  return ok;
}

// The tagged part of TP_BLOB (see ReadTPBlob).
TagResult ReadTPBlobTag(TextReader& reader, QVCIFDataCCPTPBlob& tp) {
  using U8Setter = void (QVCIFDataCCPTPBlob::*)(std::uint8_t);
  // Table-driven TP_BLOB tags: one-byte values here, then argument-free flags and enum keywords,
  // each tied to the TP_BLOB setter it calls.
  static const std::pair<std::string_view, U8Setter> kBytes[] = {
      {"SAMPLE_POINT", &QVCIFDataCCPTPBlob::SetSamplePoint},
      {"SAMPLE_RATE", &QVCIFDataCCPTPBlob::SetSampleRate},
      {"BTL_CYCLES", &QVCIFDataCCPTPBlob::SetBTLCycles},
      {"SJW", &QVCIFDataCCPTPBlob::SetSJW},
  };
  using IntSetter = void (QVCIFDataCCPTPBlob::*)(int);
  static const std::pair<std::string_view, IntSetter> kFlags[] = {
      {"BYTES_ONLY", &QVCIFDataCCPTPBlob::SetBytesOnly},
      {"RESUME_SUPPORTED", &QVCIFDataCCPTPBlob::SetResumeSupported},
      {"STORE_SUPPORTED", &QVCIFDataCCPTPBlob::SetStoreSupported},
  };
  struct EnumTag {
    std::string_view tag;
    const std::vector<std::string_view>* names;
    IntSetter setter;
  };
  static const EnumTag kEnums[] = {
      {"SYNC_EDGE", &kSyncEdges, &QVCIFDataCCPTPBlob::SetSyncEdge},
      {"DAQ_MODE", &kDAQModes, &QVCIFDataCCPTPBlob::SetDAQMode},
      {"CONSISTENCY", &kDAQOrODT, &QVCIFDataCCPTPBlob::SetConsistency},
      {"ADDRESS_EXTENSION", &kDAQOrODT, &QVCIFDataCCPTPBlob::SetAddressExtension},
  };
  // Adapts the bool of the nested block readers to the TagResult that ReadTags expects.
  auto result = [](bool ok) { return ok ? TagResult::kRead : TagResult::kFailed; };
  // Nested blocks are checked first with AtBegin; the plain tags follow.
  if (reader.AtBegin("CAN_PARAM")) return result(ReadCanParam(reader, tp));
  if (reader.AtBegin("CHECKSUM_PARAM")) return result(ReadChecksumParam(reader, tp));
  if (reader.AtBegin("DEFINED_PAGES")) return result(ReadDefinedPages(reader, tp));
  if (reader.AtWord("BAUDRATE")) {
    return TagValue(reader, [&] {
      std::uint32_t baudrate = 0;
      return reader.ReadU32("BAUDRATE", baudrate) && (tp.SetBaudrate(baudrate), true);
    });
  }
  if (reader.AtWord("OPTIONAL_CMD")) {
    return TagValue(reader, [&] {
      std::uint32_t command = 0;
      return reader.ReadU32("OPTIONAL_CMD", command) && (Check(tp.AddOptionalCmd(command)), true);
    });
  }
  for (const auto& byte : kBytes) {
    if (!reader.AtWord(byte.first)) continue;
    const auto setter = byte.second;
    // ReadU8 takes a C string for its messages, and a string_view promises no terminator, so the
    // tag is copied into a std::string first.
    std::string what(byte.first);
    return TagValue(reader, [&] {
      std::uint8_t value = 0;
      return reader.ReadU8(what.c_str(), value) && ((tp.*setter)(value), true);
    });
  }
  for (const auto& flag : kFlags) {
    const auto setter = flag.second;
    // For example, BYTES_ONLY calls tp.SetBytesOnly(1).
    if (reader.AtWord(flag.first)) return TagValue(reader, [&] { return (tp.*setter)(1), true; });
  }
  for (const EnumTag& entry : kEnums) {
    if (!reader.AtWord(entry.tag)) continue;
    std::string what(entry.tag);
    return TagValue(reader, [&] {
      int value = 0;
      // For example, SYNC_EDGE DUAL looks DUAL up in kSyncEdges and passes the value ReadEnum
      // gives to SetSyncEdge.
      return reader.ReadEnum(what.c_str(), *entry.names, value) &&
             ((tp.*entry.setter)(value), true);
    });
  }
  // A word that matches none of the tables goes back to ReadTags as unknown.
  return TagResult::kUnknown;
}

// block "TP_BLOB" struct { uint; uint; ulong; ulong; uint; uint; taggedstruct {
//   block "CAN_PARAM" ...; "BAUDRATE" ulong; "SAMPLE_POINT" uchar; "SAMPLE_RATE" uchar;
//   "BTL_CYCLES" uchar; "SJW" uchar; "SYNC_EDGE" enum; "DAQ_MODE" enum; "BYTES_ONLY";
//   "RESUME_SUPPORTED"; "STORE_SUPPORTED"; "CONSISTENCY" enum; "ADDRESS_EXTENSION" enum;
//   block "CHECKSUM_PARAM" ...; (block "DEFINED_PAGES" ...)*; ("OPTIONAL_CMD" uint)*; }; }
bool ReadTPBlob(TextReader& reader, QVCIFDataCCP& model) {
  int line = reader.Peek().line;
  QVCIFDataCCPTPBlob tp;
  bool ok = ReadBlock(reader, "TP_BLOB", [&] {
    std::uint32_t ccp_version = 0;
    std::uint32_t blob_version = 0;
    std::uint32_t master = 0;
    std::uint32_t slave = 0;
    std::uint32_t station = 0;
    std::int32_t byte_order = 0;
    // The six untagged values: CCP version, blob version, master and slave CAN identifiers,
    // station address and a signed byte order.
    if (!reader.ReadU32("TP_BLOB CCP version", ccp_version) ||
        !reader.ReadU32("TP_BLOB blob version", blob_version) ||
        !reader.ReadU32("TP_BLOB CAN id master", master) ||
        !reader.ReadU32("TP_BLOB CAN id slave", slave) ||
        !reader.ReadU32("TP_BLOB station address", station) ||
        !reader.ReadI32("TP_BLOB byte order", byte_order))
      return false;
    tp.SetCCPVersion(ccp_version);
    tp.SetBlobVersion(blob_version);
    tp.SetCANMessIDMaster(master);
    tp.SetCANMessIDSlave(slave);
    tp.SetStationAddress(station);
    tp.SetByteOrder(byte_order);
    // The long tag list lives in ReadTPBlobTag. It fills the same local tp, which the model
    // receives only after the whole block was read.
    return ReadTags(reader, "TP_BLOB", [&] { return ReadTPBlobTag(reader, tp); });
  });
  if (!ok) return false;
  // As with SEED_KEY and CHECKSUM, the last TP_BLOB read is the one handed to SetTPBlob.
  if (model.GetTPBlob() != nullptr) reader.Note(line, "TP_BLOB given again: the last one counts");
  Check(model.SetTPBlob(&tp));
  return true;
}

// ("ADDRESS_MAPPING" struct { ulong; ulong; ulong; })*, also spelled
// ADDR_MAPPING, also written as a /begin ... /end block.
bool ReadAddressMappingValues(TextReader& reader, QVCIFDataCCP& model) {
  // Reads only the three values. The tag is handled by the caller, TagValue for the bare form or
  // ReadBlock for the /begin form, so both forms share this code.
  std::uint32_t source = 0;
  std::uint32_t destination = 0;
  std::uint32_t length = 0;
  if (!reader.ReadU32("ADDRESS_MAPPING source address", source) ||
      !reader.ReadU32("ADDRESS_MAPPING destination address", destination) ||
      !reader.ReadU32("ADDRESS_MAPPING length", length))
    return false;
  QVCIFDataAddressMapping mapping;
  mapping.SetSourceAddress(source);
  mapping.SetDestinationAddress(destination);
  mapping.SetLength(length);
  // Every mapping read is handed to AddAddressMapping on its own.
  Check(model.AddAddressMapping(&mapping));
  return true;
}

// Dispatches one top-level word of ASAP1B_CCP: nested blocks by AtBegin first, then
// ADDRESS_MAPPING or its ADDR_MAPPING spelling in either form.
TagResult ReadCcpTag(TextReader& reader, QVCIFDataCCP& model) {
  auto result = [](bool ok) { return ok ? TagResult::kRead : TagResult::kFailed; };
  if (reader.AtBegin("SOURCE")) return result(ReadSource(reader, model));
  if (reader.AtBegin("RASTER")) return result(ReadRaster(reader, model));
  if (reader.AtBegin("EVENT_GROUP")) return result(ReadEventGroup(reader, model));
  if (reader.AtBegin("SEED_KEY")) return result(ReadSeedKey(reader, model));
  if (reader.AtBegin("CHECKSUM")) return result(ReadChecksum(reader, model));
  if (reader.AtBegin("TP_BLOB")) return result(ReadTPBlob(reader, model));
  for (std::string_view tag : {"ADDRESS_MAPPING", "ADDR_MAPPING"}) {
    // For each spelling, the /begin form is tested before the bare tag.
    if (reader.AtBegin(tag)) {
      return result(
          ReadBlock(reader, tag, [&] { return ReadAddressMappingValues(reader, model); }));
    }
    if (reader.AtWord(tag)) {
      return TagValue(reader, [&] { return ReadAddressMappingValues(reader, model); });
    }
  }
  return TagResult::kUnknown;
}

}  // namespace

// This is the reader that QVCIFDataCCP::Parse_IF_DATA hands to ParseText. ReadIFData is given the
// name ASAP1B_CCP and a body that reads the tags into model through ReadCcpTag.
int ReadCcpText(TextReader& reader, QVCIFDataCCP& model) {
  return ReadIFData(reader, "ASAP1B_CCP", [&] {
    return ReadTags(reader, "ASAP1B_CCP", [&] { return ReadCcpTag(reader, model); });
  });
}

}  // namespace ifdata
