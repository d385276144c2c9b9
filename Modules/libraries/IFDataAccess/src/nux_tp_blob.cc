// The TP_Blob section of a structured NUX object and its children
// QUORVEL_SERVICES, CODE_CHK, INTERNAL_DAQ_INFO, QUORVEL_CMD_SERVICE and
// VARIABLE_NUX_CONFIG_DATA. Each reader hands its section to the TP blob only
// when every required property was read; the TP blob goes to the model only
// when every child was.
#include "ifdataaccess/ifdata_nux_access.h"
#include "property_reader.h"

// Four address values, five texts and ServiceType are required, read in that order through the
// tables below. Children are walked only after all of them, so a missing property means no child
// is read at all.
long QVCIFDataNUXAccess::ReadTPBlobFromDDStruct(IDDIFDataObjectGeneric* section) {
  QVCIFDataNUXTPBlob tp;
  QvPropertyReader p(helper_, section);
  // Member pointers let one loop store each address in its own field, so adding a row adds a
  // required property.
  static constexpr struct {
    const wchar_t* name;
    std::uint32_t QVCIFDataNUXTPBlob::*field;
  } kAddresses[] = {{L"Version", &QVCIFDataNUXTPBlob::Version},
                    {L"StartAddressHardwareVars", &QVCIFDataNUXTPBlob::StartAddressHardwareVars},
                    {L"LengthSpecialVar", &QVCIFDataNUXTPBlob::LengthSpecialVar},
                    {L"TriggerAddress", &QVCIFDataNUXTPBlob::TriggerAddress}};
  for (const auto& address : kAddresses) {
    if (!p.Need(address.name)) return p.status();
    tp.*address.field = p.ULong(16);
  }
  // The text setters take narrow strings, so each value goes through Narrow first, and their
  // results are discarded.
  static constexpr struct {
    const wchar_t* name;
    int (QVCIFDataNUXTPBlob::*set)(const char*);
  } kTexts[] = {{L"DeviceName", &QVCIFDataNUXTPBlob::SetDeviceName},
                {L"DeviceType", &QVCIFDataNUXTPBlob::SetDeviceType},
                {L"DeviceComment", &QVCIFDataNUXTPBlob::SetDeviceComment},
                {L"ECUName", &QVCIFDataNUXTPBlob::SetECUName},
                {L"ECUDescription", &QVCIFDataNUXTPBlob::SetECUDescription}};
  for (const auto& text : kTexts) {
    if (!p.Need(text.name)) return p.status();
    (void)(tp.*text.set)(p.Narrow().c_str());
  }
  if (!p.Need(L"ServiceType")) return p.status();
  tp.ServiceType = p.Int();

  const long status =
      helper_.ForEachChild(section, [&](const std::wstring& name, IDDIFDataObjectGeneric* child) {
        return ReadTPBlobChild(name, child, &tp);
      });
  if (status < 0) return status;
  (void)SetTPBlob(&tp);
  return 0;
}

// The child by the text its name contains, in this order; others are skipped.
long QVCIFDataNUXAccess::ReadTPBlobChild(const std::wstring& name, IDDIFDataObjectGeneric* section,
                                         QVCIFDataNUXTPBlob* tp_blob) {
  using Reader = long (QVCIFDataNUXAccess::*)(IDDIFDataObjectGeneric*, QVCIFDataNUXTPBlob*);
  // Table order is the test order, and the first contained text wins. CODE_CHK and
  // INTERNAL_DAQ_INFO match only with the (A2ML_STRUCT) suffix in the name, so a child whose name
  // lacks it is skipped with 0.
  static constexpr struct {
    const wchar_t* text;
    Reader read;
  } kOrder[] = {
      {L"QUORVEL_SERVICES", &QVCIFDataNUXAccess::ReadQUORVELServFromDDStruct},
      {L"CODE_CHK(A2ML_STRUCT)", &QVCIFDataNUXAccess::ReadCodeChkFromDDStruct},
      {L"INTERNAL_DAQ_INFO(A2ML_STRUCT)", &QVCIFDataNUXAccess::ReadInternalDAQInfoFromDDStruct},
      {L"QUORVEL_CMD_SERVICE", &QVCIFDataNUXAccess::ReadQuorvelCmdService},
      {L"VARIABLE_NUX_CONFIG_DATA", &QVCIFDataNUXAccess::ReadVarNUXCfgData}};
  for (const auto& entry : kOrder)
    if (name.find(entry.text) != std::wstring::npos) return (this->*entry.read)(section, tp_blob);
  return 0;
}

// Three block values, MaxNumberOfServices and six support values are required on every device, in
// table order.
long QVCIFDataNUXAccess::ReadQUORVELServFromDDStruct(IDDIFDataObjectGeneric* section,
                                                     QVCIFDataNUXTPBlob* tp_blob) {
  using S = QVCIFDataNUXQuorvelServices;
  S services;
  QvPropertyReader p(helper_, section);
  static constexpr struct {
    const wchar_t* name;
    std::uint32_t S::*field;
  } kBlock[] = {{L"MemBlockStartAddress", &S::MemBlockStartAddress},
                {L"MemBlockLength", &S::MemBlockLength},
                {L"ServiceConfigSectionOffset", &S::ServiceConfigSectionOffset}};
  for (const auto& value : kBlock) {
    if (!p.Need(value.name)) return p.status();
    services.*value.field = p.ULong(16);
  }
  if (!p.Need(L"MaxNumberOfServices")) return p.status();
  services.MaxNumberOfServices = p.SignedLong(10);
  static constexpr struct {
    const wchar_t* name;
    std::int32_t S::*field;
  } kSupport[] = {{L"EnableSupport64Bit", &S::EnableSupport64Bit},
                  {L"EnableSupport32Bit", &S::EnableSupport32Bit},
                  {L"EnableSupport16Bit", &S::EnableSupport16Bit},
                  {L"EnableSupport8Bit", &S::EnableSupport8Bit},
                  {L"EnableSupportBlockCopy", &S::EnableSupportBlockCopy},
                  {L"MaxNumberOfSubInterrupts", &S::MaxNumberOfSubInterrupts}};
  for (const auto& value : kSupport) {
    if (!p.Need(value.name)) return p.status();
    services.*value.field = p.Long();
  }
  // Only device 1 reads these two properties; on device 0 both keep their defaults.
  if (IsDeviceOne()) {
    if (!p.Need(L"NumberOfBitsPerSubInterrupt")) return p.status();
    services.NumberOfBitsPerSubInterrupt = p.Long();
    // MailboxParamSizeGiven records that a size was present, so an absent size and a given size of
    // 0 can be told apart.
    if (p.Want(L"MailboxParamSize")) {
      services.MailboxParamSize = p.ULong(16);
      services.MailboxParamSizeGiven = 1;
    }
  }
  (void)tp_blob->SetQuorvelServices(&services);
  return 0;
}

// The four code values are read in table order, and each is stored in its own field through a
// member pointer.
long QVCIFDataNUXAccess::ReadCodeChkFromDDStruct(IDDIFDataObjectGeneric* section,
                                                 QVCIFDataNUXTPBlob* tp_blob) {
  using C = QVCIFDataNUXCodeChk;
  C code_chk;
  QvPropertyReader p(helper_, section);
  static constexpr struct {
    const wchar_t* name;
    std::uint32_t C::*field;
  } kValues[] = {{L"CodeAddressInParameters", &C::CodeAddressInParameters},
                 {L"CodeLengthInParameters", &C::CodeLengthInParameters},
                 {L"CodeAddressInDAQRAM", &C::CodeAddressInDAQRAM},
                 {L"CodeLengthInDAQRAM", &C::CodeLengthInDAQRAM}};
  for (const auto& value : kValues) {
    if (!p.Need(value.name)) return p.status();
    code_chk.*value.field = p.ULong(16);
  }
  (void)tp_blob->SetCodeChk(&code_chk);
  return 0;
}

// MaxNumberOfDAQLists is checked before NumberOfEntries. A missing one returns the reader's status
// to the child walk of ReadTPBlobFromDDStruct.
long QVCIFDataNUXAccess::ReadInternalDAQInfoFromDDStruct(IDDIFDataObjectGeneric* section,
                                                         QVCIFDataNUXTPBlob* tp_blob) {
  QVCIFDataNUXInternalDAQInfo info;
  QvPropertyReader p(helper_, section);
  if (!p.Need(L"MaxNumberOfDAQLists")) return p.status();
  info.MaxNumberOfDAQLists = p.Long();
  if (!p.Need(L"NumberOfEntries")) return p.status();
  info.NumberOfEntries = p.Long();
  (void)tp_blob->SetPLOInternalDAQInfo(&info);
  return 0;
}

// MailboxAddress is required and MailboxParamSize is optional. Unlike the other children, the
// service is handed to the TP blob as an object, not through its address.
long QVCIFDataNUXAccess::ReadQuorvelCmdService(IDDIFDataObjectGeneric* section,
                                               QVCIFDataNUXTPBlob* tp_blob) {
  QVCIFDataNUXQuorvelCmdService service;
  QvPropertyReader p(helper_, section);
  if (!p.Need(L"MailboxAddress")) return p.status();
  service.MailboxAddress = p.ULong(16);
  if (p.Want(L"MailboxParamSize")) service.MailboxParamSize = p.ULong(16);
  (void)tp_blob->SetPLOQuorvelCmdService(service);
  return 0;
}

// Version is required. The config list is optional and, when present, is split into values that
// are appended in order.
long QVCIFDataNUXAccess::ReadVarNUXCfgData(IDDIFDataObjectGeneric* section,
                                           QVCIFDataNUXTPBlob* tp_blob) {
  QVCIFDataNUXVarNUXConfigData data;
  QvPropertyReader p(helper_, section);
  if (!p.Need(L"Version")) return p.status();
  data.Version = p.ULong(16);
  if (p.Want(L"VariableNUXConfigList")) {
    // The list's word goes first ("VARIABLE_NUX_CONFIG_LIST 0x1 0x2"), then
    // one value per blank-separated token; a text that is the word alone
    // holds no value.
    std::wstring list = p.Text();
    // For VARIABLE_NUX_CONFIG_LIST 0x1 0x2, the first blank is at index 24, so 25 characters are
    // erased and 0x1 0x2 is left. With no blank, the whole text is erased and the list stays
    // empty.
    const std::size_t blank = list.find(L' ');
    // The loop below ends only when list is empty, so NextToken must remove from list each token
    // it reads.
    list.erase(0, blank == std::wstring::npos ? list.size() : blank + 1);
    while (!list.empty()) (void)data.AddVariableNUXCfgElement(helper_.NextToken(list, 16));
  }
  (void)tp_blob->SetPLOVarNUXConfigData(data);
  // 0 is returned whatever the setter yields.
  return 0;
}
