// The TP_Blob section of a structured ASAP1B_CCP object and its children
// CAN_PARAM, CHECKSUM_PARAM and DEFINED_PAGES.
#include "ifdataaccess/ifdata_ccp_access.h"
#include "property_reader.h"

// Six properties are required, in this order, before any optional one is looked at. A missing one
// returns the reader's status, and the TP blob never reaches SetTPBlob.
long QVCIFDataCCPAccess::ReadTPBlobFromDDStruct(IDDIFDataObjectGeneric* section) {
  QVCIFDataCCPTPBlob tp;
  QvPropertyReader p(helper_, section);
  if (!p.Need(L"CCPVersion")) return p.status();
  tp.SetCCPVersion(p.ULong(16));
  if (!p.Need(L"BlobVersion")) return p.status();
  tp.SetBlobVersion(p.ULong(16));
  if (!p.Need(L"CANMessIDMaster")) return p.status();
  tp.SetCANMessIDMaster(p.ULong(16));
  if (!p.Need(L"CANMessIDSlave")) return p.status();
  tp.SetCANMessIDSlave(p.ULong(16));
  if (!p.Need(L"CCPStationAddress")) return p.status();
  tp.SetStationAddress(p.ULong(16));
  if (!p.Need(L"ByteOrder")) return p.status();
  tp.SetByteOrder(p.Long());
  if (p.Want(L"Baudrate")) tp.SetBaudrate(p.ULong(10));
  if (p.Want(L"SamplePoint")) tp.SetSamplePoint(p.LowByte());
  if (p.Want(L"SampleRate")) tp.SetSampleRate(p.LowByte());
  if (p.Want(L"BTLCycles")) tp.SetBTLCycles(p.LowByte());
  if (p.Want(L"SJWParameter")) tp.SetSJW(p.LowByte());
  // Text properties become flags by a substring test, and the two tests here run in opposite
  // senses. SyncEdge is 1 only when its text contains DUAL, while DAQMode is 0 when its text
  // contains ALTERNATING and 1 otherwise.
  if (p.Want(L"SyncEdge")) tp.SetSyncEdge(p.Contains(L"DUAL") ? 1 : 0);
  if (p.Want(L"DAQMode")) tp.SetDAQMode(p.Contains(L"ALTERNATING") ? 0 : 1);
  if (p.Want(L"BytesOnly")) tp.SetBytesOnly(p.IsSet());
  if (p.Want(L"ResumeSupported")) tp.SetResumeSupported(p.IsSet());
  if (p.Want(L"StoreSupported")) tp.SetStoreSupported(p.IsSet());
  // Consistency and AddressExtension both test for DAQ: a text containing it gives 0, and any
  // other text gives 1.
  if (p.Want(L"Consistency")) tp.SetConsistency(p.Contains(L"DAQ") ? 0 : 1);
  if (p.Want(L"AddressExtension")) tp.SetAddressExtension(p.Contains(L"DAQ") ? 0 : 1);
  // OptionalCommand may appear many times, and each value is appended in the order it is met.
  p.Repeated(
      L"OptionalCommand", [](QvPropertyReader& r) { return r.ULong(16); },
      [&](ULONG v) { (void)tp.AddOptionalCmd(v); });

  // Children are read only after every property has been read, and all of them go into the same
  // tp. A negative status from the child walk drops the whole TP blob, including any children that
  // were already read into it.
  const long status = ReadTPBlobChildren(section, &tp);
  if (status < 0) return status;
  (void)SetTPBlob(&tp);
  return 0;
}

// The children by the text their name contains, in this order; others are
// skipped.
long QVCIFDataCCPAccess::ReadTPBlobChildren(IDDIFDataObjectGeneric* section,
                                            QVCIFDataCCPTPBlob* tp_blob) {
  return helper_.ForEachChild(section,
                              [&](const std::wstring& name, IDDIFDataObjectGeneric* child) {
                                // CAN_PARAM is tested first, then CHECKSUM_PARAM, then
                                // DEFINED_PAGES, and the first match decides. A name containing
                                // two of these texts therefore goes to the earlier reader.
                                if (name.find(L"CAN_PARAM") != std::wstring::npos)
                                  return ReadCanParamFromDDStruct(child, tp_blob);
                                if (name.find(L"CHECKSUM_PARAM") != std::wstring::npos)
                                  return ReadChecksumParamFromDDStruct(child, tp_blob);
                                if (name.find(L"DEFINED_PAGES") != std::wstring::npos)
                                  return ReadDefinedPagesFromDDStruct(child, tp_blob);
                                // 0L rather than 0 keeps every return of the lambda a long, since
                                // its return type is deduced from all of them.
                                return 0L;
                              });
}

// QuartzFreqECU, Btr0 and Btr1 are all required, in that order, and the CAN parameters reach the
// TP blob only when all three were read.
long QVCIFDataCCPAccess::ReadCanParamFromDDStruct(IDDIFDataObjectGeneric* section,
                                                  QVCIFDataCCPTPBlob* tp_blob) {
  QVCIFDataCCPCanParam can;
  QvPropertyReader p(helper_, section);
  if (!p.Need(L"QuartzFreqECU")) return p.status();
  can.SetQuartzFreqECU(p.ULong(10));
  if (!p.Need(L"Btr0")) return p.status();
  // The cast keeps the low 8 bits, so a value of 0x1C3 is stored as 0xC3; the same holds for Btr1.
  can.SetBtr0(static_cast<std::uint8_t>(p.ULong(16)));
  if (!p.Need(L"Btr1")) return p.status();
  can.SetBtr1(static_cast<std::uint8_t>(p.ULong(16)));
  (void)tp_blob->SetCanParam(&can);
  return 0;
}

// CalculationProcedure and MaxBlockLength are required in that order. A missing one returns the
// reader's status to the child walk.
long QVCIFDataCCPAccess::ReadChecksumParamFromDDStruct(IDDIFDataObjectGeneric* section,
                                                       QVCIFDataCCPTPBlob* tp_blob) {
  QVCIFDataCCPChecksumParam param;
  QvPropertyReader p(helper_, section);
  if (!p.Need(L"CalculationProcedure")) return p.status();
  param.SetCalcProc(p.ULong(16));
  if (!p.Need(L"MaxBlockLength")) return p.status();
  param.SetMaxBlockLength(p.ULong(16));
  // The result is 0 when the text contains ACTIVE_PAGE and 1 for any other text.
  if (p.Want(L"ChecksumCalculation")) param.SetChecksumCalc(p.Contains(L"ACTIVE_PAGE") ? 0 : 1);
  (void)tp_blob->SetCheckSumParam(&param);
  return 0;
}

// Five page properties are required in order. The memory type and flag properties after them are
// optional, and each absent one leaves its default in the page.
long QVCIFDataCCPAccess::ReadDefinedPagesFromDDStruct(IDDIFDataObjectGeneric* section,
                                                      QVCIFDataCCPTPBlob* tp_blob) {
  QVCIFDataCCPDefinedPages page;
  QvPropertyReader p(helper_, section);
  if (!p.Need(L"MemPageNo")) return p.status();
  page.SetMemPageNo(p.Long());
  if (!p.Need(L"MemPageName")) return p.status();
  (void)page.SetMemPageName(p.Narrow().c_str());
  if (!p.Need(L"MemPageAddrExt")) return p.status();
  page.SetMemPageAddrExt(p.Long());
  if (!p.Need(L"MemPageBaseAddr")) return p.status();
  page.SetMemPageBaseAddr(p.ULong(16));
  if (!p.Need(L"MemPageLen")) return p.status();
  page.SetMemPageLength(p.ULong(10));
  // Each row pairs a property name with the setter it feeds, so every flag is read the same way:
  // when the property is present, its IsSet result goes to that setter.
  static constexpr struct {
    const wchar_t* name;
    void (QVCIFDataCCPDefinedPages::*set)(int);
  } kFlags[] = {{L"RAM", &QVCIFDataCCPDefinedPages::SetIsMemTypeRAM},
                {L"ROM", &QVCIFDataCCPDefinedPages::SetIsMemTypeROM},
                {L"Flash", &QVCIFDataCCPDefinedPages::SetIsMemTypeFLASH},
                {L"EEPROM", &QVCIFDataCCPDefinedPages::SetIsMemTypeEPROM},
                {L"RAMInitByECU", &QVCIFDataCCPDefinedPages::SetIsRAMInitByECU},
                {L"RAMInitByTool", &QVCIFDataCCPDefinedPages::SetIsRAMInitByTOOL},
                {L"AutoFlashBack", &QVCIFDataCCPDefinedPages::SetIsAutoFLASHBack},
                {L"FlashBack", &QVCIFDataCCPDefinedPages::SetIsFLASHBack},
                {L"Default", &QVCIFDataCCPDefinedPages::SetIsDEFAULT}};
  for (const auto& flag : kFlags)
    if (p.Want(flag.name)) (page.*flag.set)(p.IsSet());
  (void)tp_blob->AddDefinedPages(&page);
  // Pages are appended, so one TP blob can collect several DEFINED_PAGES children.
  return 0;
}
