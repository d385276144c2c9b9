// The reader of NUX IF_DATA text. Each function reads one rule of the NUX
// A2ML of docs/ifdata.md (quoted above it); rules marked "device 1" hold only
// for NUX_PLO1.
#include "nux_text.h"

#include <string>

#include "text_grammar.h"

namespace ifdata {
namespace {

// Turns a block reader's bool into the result that ReadTags callbacks return. kUnknown is left for
// words a callback does not recognize.
TagResult Result(bool ok) { return ok ? TagResult::kRead : TagResult::kFailed; }

// Reads "TAG value" for a tag already seen: takes the tag, then the value.
template <class ReadValue>
TagResult TagValue(TextReader& reader, ReadValue read_value) {
  (void)reader.Next();
  // The caller has already matched the tag word, so Next() drops it and read_value starts at the
  // first value.
  return Result(read_value());
}

// block "QP_BLOB" struct { long; long; long; }
bool ReadQPBlob(TextReader& reader, QVDDCIFDataNUXSource& source) {
  // The section is built in a local and stored only when the whole block reads. A failed block
  // therefore leaves `source` unchanged, and any tag inside QP_BLOB is reported as unknown.
  QVCIFDataNUXQPBlob qp;
  bool ok = ReadBlock(reader, "QP_BLOB", [&] {
    return reader.ReadI32("QP_BLOB service id", qp.ServiceID) &&
           reader.ReadI32("QP_BLOB address table format", qp.AddressTableFormat) &&
           reader.ReadI32("QP_BLOB address extension", qp.AddressExtension) &&
           ReadTags(reader, "QP_BLOB", [] { return TagResult::kUnknown; });
  });
  if (ok) Check(source.SetQPBlob(&qp));
  return ok;
}

// block "SOURCE" struct { struct { char[101]; int; long; int /* device 1 */; };
//   taggedstruct { block "QP_BLOB" ...; }; }
bool ReadSource(TextReader& reader, int device, QVDDCIFDataNUXBase& model) {
  // The name goes into a std::string and is copied in only after all the fixed values read. For
  // example, device 0 takes "\"r\" 1 10" and device 1 takes "\"r\" 1 10 2".
  QVDDCIFDataNUXSource source;
  bool ok = ReadBlock(reader, "SOURCE", [&] {
    std::string name;
    if (!reader.ReadText("SOURCE raster name", name) ||
        !reader.ReadI32("SOURCE scaling unit", source.ScalingUnit) ||
        !reader.ReadI32("SOURCE rate", source.PeriodRate))
      return false;
    if (device == 1 && !reader.ReadI32("SOURCE trigger type", source.TriggerType)) return false;
    Check(source.SetRasterName(name.c_str()));
    return ReadTags(reader, "SOURCE", [&] {
      if (!reader.AtBegin("QP_BLOB")) return TagResult::kUnknown;
      return Result(ReadQPBlob(reader, source));
    });
  });
  // Each SOURCE block that reads fully appends a new source, so two SOURCE blocks give two
  // sources.
  if (ok) Check(model.AddSource(&source));
  return ok;
}

// block "QUORVEL_SERVICES" struct { ulong; ulong; ulong; long; int; int; int;
//   int; int; int; int /* device 1 */;
//   taggedstruct { "MAILBOX_PARAM_SIZE" ulong /* device 1 */; }; }
bool ReadQuorvelServices(TextReader& reader, int device, QVCIFDataNUXTPBlob& tp) {
  // The ten values, or eleven for device 1, are read in the order the dump writes them.
  QVCIFDataNUXQuorvelServices s;
  bool ok = ReadBlock(reader, "QUORVEL_SERVICES", [&] {
    if (!reader.ReadU32("QUORVEL_SERVICES memory block start", s.MemBlockStartAddress) ||
        !reader.ReadU32("QUORVEL_SERVICES memory block length", s.MemBlockLength) ||
        !reader.ReadU32("QUORVEL_SERVICES configuration offset", s.ServiceConfigSectionOffset) ||
        !reader.ReadI32("QUORVEL_SERVICES maximum services", s.MaxNumberOfServices) ||
        !reader.ReadI32("QUORVEL_SERVICES 64-bit support", s.EnableSupport64Bit) ||
        !reader.ReadI32("QUORVEL_SERVICES 32-bit support", s.EnableSupport32Bit) ||
        !reader.ReadI32("QUORVEL_SERVICES 16-bit support", s.EnableSupport16Bit) ||
        !reader.ReadI32("QUORVEL_SERVICES 8-bit support", s.EnableSupport8Bit) ||
        !reader.ReadI32("QUORVEL_SERVICES block copy support", s.EnableSupportBlockCopy) ||
        !reader.ReadI32("QUORVEL_SERVICES maximum sub-interrupts", s.MaxNumberOfSubInterrupts))
      return false;
    if (device == 1 &&
        !reader.ReadI32("QUORVEL_SERVICES bits per sub-interrupt", s.NumberOfBitsPerSubInterrupt))
      return false;
    return ReadTags(reader, "QUORVEL_SERVICES", [&] {
      // On device 0, MAILBOX_PARAM_SIZE is reported as unknown. On device 1 the given flag is set
      // before the value is read, and if that read fails the whole block fails and `s` is
      // discarded.
      if (device != 1 || !reader.AtWord("MAILBOX_PARAM_SIZE")) return TagResult::kUnknown;
      return TagValue(reader, [&] {
        s.MailboxParamSizeGiven = 1;
        return reader.ReadU32("MAILBOX_PARAM_SIZE", s.MailboxParamSize);
      });
    });
  });
  if (ok) Check(tp.SetQuorvelServices(&s));
  return ok;
}

// "CODE_CHK" struct { ulong; ulong; ulong; ulong; } (also as a block)
bool ReadCodeChkValues(TextReader& reader, QVCIFDataNUXTPBlob& tp) {
  // The word form and the /begin block form of CODE_CHK share this reader of the four values.
  QVCIFDataNUXCodeChk c;
  if (!reader.ReadU32("CODE_CHK code address in parameters", c.CodeAddressInParameters) ||
      !reader.ReadU32("CODE_CHK code length in parameters", c.CodeLengthInParameters) ||
      !reader.ReadU32("CODE_CHK code address in DAQ RAM", c.CodeAddressInDAQRAM) ||
      !reader.ReadU32("CODE_CHK code length in DAQ RAM", c.CodeLengthInDAQRAM))
    return false;
  Check(tp.SetCodeChk(&c));
  return true;
}

// "INTERNAL_DAQ_INFO" struct { long; long; } (also as a block)
bool ReadInternalDAQInfoValues(TextReader& reader, QVCIFDataNUXTPBlob& tp) {
  QVCIFDataNUXInternalDAQInfo info;
  if (!reader.ReadI32("INTERNAL_DAQ_INFO maximum DAQ lists", info.MaxNumberOfDAQLists) ||
      !reader.ReadI32("INTERNAL_DAQ_INFO number of entries", info.NumberOfEntries))
    return false;
  Check(tp.SetPLOInternalDAQInfo(&info));
  return true;
}

// block "QUORVEL_CMD_SERVICE" struct { ulong;
//   taggedstruct { "MAILBOX_PARAM_SIZE" ulong; }; }
bool ReadQuorvelCmdService(TextReader& reader, QVCIFDataNUXTPBlob& tp) {
  QVCIFDataNUXQuorvelCmdService service;
  bool ok = ReadBlock(reader, "QUORVEL_CMD_SERVICE", [&] {
    return reader.ReadU32("QUORVEL_CMD_SERVICE mailbox address", service.MailboxAddress) &&
           ReadTags(reader, "QUORVEL_CMD_SERVICE", [&] {
             if (!reader.AtWord("MAILBOX_PARAM_SIZE")) return TagResult::kUnknown;
             return TagValue(reader, [&] {
               return reader.ReadU32("MAILBOX_PARAM_SIZE", service.MailboxParamSize);
             });
           });
  });
  if (ok) Check(tp.SetPLOQuorvelCmdService(service));
  return ok;
}

// block "VARIABLE_NUX_CONFIG_DATA" struct { ulong;
//   taggedstruct { "VARIABLE_NUX_CONFIG_LIST" (ulong)*; }; }
bool ReadVarNUXConfigData(TextReader& reader, QVCIFDataNUXTPBlob& tp) {
  // The version is required. The tag part accepts at most the config list.
  QVCIFDataNUXVarNUXConfigData data;
  bool ok = ReadBlock(reader, "VARIABLE_NUX_CONFIG_DATA", [&] {
    return reader.ReadU32("VARIABLE_NUX_CONFIG_DATA version", data.Version) &&
           ReadTags(reader, "VARIABLE_NUX_CONFIG_DATA", [&] {
             if (!reader.AtWord("VARIABLE_NUX_CONFIG_LIST")) return TagResult::kUnknown;
             (void)reader.Next();
             // Reads numbers until the next token is not a number, so an empty list is accepted
             // and adds nothing. A repeated list tag appends to the same elements.
             while (reader.AtNumber()) {
               std::uint32_t value = 0;
               if (!reader.ReadU32("VARIABLE_NUX_CONFIG_LIST", value)) return TagResult::kFailed;
               Check(data.AddVariableNUXCfgElement(value));
             }
             return TagResult::kRead;
           });
  });
  if (ok) Check(tp.SetPLOVarNUXConfigData(data));
  return ok;
}

// The tagged part of TP_BLOB (see ReadTPBlob).
TagResult ReadTPBlobTag(TextReader& reader, int device, QVCIFDataNUXTPBlob& tp) {
  if (reader.AtBegin("QUORVEL_SERVICES")) return Result(ReadQuorvelServices(reader, device, tp));
  if (reader.AtBegin("QUORVEL_CMD_SERVICE")) return Result(ReadQuorvelCmdService(reader, tp));
  if (reader.AtBegin("VARIABLE_NUX_CONFIG_DATA")) return Result(ReadVarNUXConfigData(reader, tp));
  if (reader.AtWord("CODE_CHK"))
    return TagValue(reader, [&] { return ReadCodeChkValues(reader, tp); });
  if (reader.AtBegin("CODE_CHK")) {
    return Result(ReadBlock(reader, "CODE_CHK", [&] { return ReadCodeChkValues(reader, tp); }));
  }
  if (reader.AtWord("INTERNAL_DAQ_INFO")) {
    return TagValue(reader, [&] { return ReadInternalDAQInfoValues(reader, tp); });
  }
  if (reader.AtBegin("INTERNAL_DAQ_INFO")) {
    return Result(ReadBlock(reader, "INTERNAL_DAQ_INFO",
                            [&] { return ReadInternalDAQInfoValues(reader, tp); }));
  }
  return TagResult::kUnknown;
}

// block "TP_BLOB" struct { ulong; ulong; ulong; ulong; char[101]; char[101];
//   char[256]; char[101]; char[256]; int; taggedstruct {
//   block "QUORVEL_SERVICES" ...; "CODE_CHK" ...; "INTERNAL_DAQ_INFO" ...;
//   block "QUORVEL_CMD_SERVICE" ...; block "VARIABLE_NUX_CONFIG_DATA" ...; }; }
bool ReadTPBlob(TextReader& reader, int device, QVDDCIFDataNUXBase& model) {
  // The line is taken before the block is read, so a note about a repeated TP_BLOB points at its
  // start.
  int line = reader.Peek().line;
  QVCIFDataNUXTPBlob tp;
  bool ok = ReadBlock(reader, "TP_BLOB", [&] {
    // The five texts are collected first and set only after all ten fixed values have read.
    std::string texts[5];
    if (!reader.ReadU32("TP_BLOB version", tp.Version) ||
        !reader.ReadU32("TP_BLOB start address of hardware variables",
                        tp.StartAddressHardwareVars) ||
        !reader.ReadU32("TP_BLOB length of special variable", tp.LengthSpecialVar) ||
        !reader.ReadU32("TP_BLOB trigger address", tp.TriggerAddress) ||
        !reader.ReadText("TP_BLOB device name", texts[0]) ||
        !reader.ReadText("TP_BLOB device type", texts[1]) ||
        !reader.ReadText("TP_BLOB device comment", texts[2]) ||
        !reader.ReadText("TP_BLOB ECU name", texts[3]) ||
        !reader.ReadText("TP_BLOB ECU description", texts[4]) ||
        !reader.ReadI32("TP_BLOB service type", tp.ServiceType))
      return false;
    Check(tp.SetDeviceName(texts[0].c_str()));
    Check(tp.SetDeviceType(texts[1].c_str()));
    Check(tp.SetDeviceComment(texts[2].c_str()));
    Check(tp.SetECUName(texts[3].c_str()));
    Check(tp.SetECUDescription(texts[4].c_str()));
    return ReadTags(reader, "TP_BLOB", [&] { return ReadTPBlobTag(reader, device, tp); });
  });
  if (!ok) return false;
  // A second TP_BLOB replaces the first: it is recorded as a note, not an error.
  if (model.GetTPBlob() != nullptr) reader.Note(line, "TP_BLOB given again: the last one counts");
  Check(model.SetTPBlob(&tp));
  return true;
}

}  // namespace

// At the top level, SOURCE and TP_BLOB blocks may come in any order and number inside the IF_DATA
// block `name`. Any other word goes back to ReadTags as unknown.
int ReadNuxText(TextReader& reader, int device, const char* name, QVDDCIFDataNUXBase& model) {
  return ReadIFData(reader, name, [&] {
    return ReadTags(reader, name, [&] {
      if (reader.AtBegin("SOURCE")) return Result(ReadSource(reader, device, model));
      if (reader.AtBegin("TP_BLOB")) return Result(ReadTPBlob(reader, device, model));
      return TagResult::kUnknown;
    });
  });
}

}  // namespace ifdata
