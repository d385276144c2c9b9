// The setters and public fields that the structured IF_DATA readers call,
// each called once the way a reader calls it (section built, handed over,
// destroyed); the model must then dump like the same content parsed from text.
#include <gtest/gtest.h>

#include <string>

#include "ifdata/ifdata_dump.h"
#include "model_dump.h"

namespace {

// Builds by hand one source with every QP_BLOB option, matching the SOURCE block in the text
// below. The locals die on return, so AddSource must have copied them.
void AddCcpSource(QVCIFDataCCP& model) {
  QVCIFDataCCPSource source;
  source.SetPeriodRate(10);
  source.SetBasicScalingUnit(3);
  source.SetDAQListName("10ms");
  source.SetDisplayIdentifier("T10");
  QVCIFDataCCPQPBlob qp;
  qp.SetDAQListNo(7);
  qp.SetLENGTH(12);
  qp.SetIsCAN_ID_VARIABLE(1);
  qp.SetIsREDUCTION_ALLOWED(1);
  // Here FIRST_PID is given as 0xF0; the text gives decimal 240. Equal dumps show that both reach
  // the same stored value.
  qp.SetCAN_ID_FIXED(0x7EB);
  qp.SetFIRST_PID(0xF0);
  qp.AddRASTER(1);
  qp.AddEXCLUSIVE(2);
  source.SetQP_BLOB(&qp);
  model.AddSource(&source);
}

// Adds a raster, an event group, a seed key and a checksum, each a local handed over by pointer;
// the raster's EXCLUSIVE 2 and the group's RASTER 1 mirror the text.
void AddCcpRasterAndGroup(QVCIFDataCCP& model) {
  QVCIFDataCCPRaster raster;
  raster.SetName("Cyl 1");
  raster.SetShortName("CYL1");
  raster.SetRasterID(1);
  raster.SetUnit(103);
  raster.SetRate(1);
  raster.AddEXCLUSIVE(2);
  model.AddRaster(&raster);
  QVCIFDataCCPEventGroup group;
  group.SetName("Crank");
  group.SetShortName("CRANK");
  group.AddRaster(1);
  model.AddEventGroup(&group);
  QVCIFDataCCPSeedKey key;
  key.SetCALDll("cal.dll");
  key.SetDAQDll("daq.dll");
  key.SetPGMDll("pgm.dll");
  model.SetSeedKey(&key);
  QVCIFDataCCPChecksum checksum;
  checksum.SetChecksumDllName("sum.dll");
  model.SetChecksum(&checksum);
}

// Builds a TP_BLOB with every optional keyword. Where the text uses words, these setters take
// numbers, and the final dump comparison checks each pair: SyncEdge 1 with DUAL, DAQMode 0 with
// ALTERNATING, Consistency 0 with DAQ, AddressExtension 1 with ODT, and ChecksumCalc 0 with
// ACTIVE_PAGE.
void SetCcpTPBlob(QVCIFDataCCP& model) {
  QVCIFDataCCPTPBlob tp;
  tp.SetCCPVersion(0x201);
  tp.SetBlobVersion(0x202);
  tp.SetCANMessIDMaster(0x7E8);
  tp.SetCANMessIDSlave(0x7EA);
  tp.SetStationAddress(1);
  tp.SetByteOrder(2);
  tp.SetBaudrate(500000);
  tp.SetSamplePoint(66);
  tp.SetSampleRate(3);
  tp.SetBTLCycles(16);
  tp.SetSJW(2);
  tp.SetSyncEdge(1);
  tp.SetDAQMode(0);
  tp.SetBytesOnly(1);
  tp.SetResumeSupported(1);
  tp.SetStoreSupported(1);
  tp.SetConsistency(0);
  tp.SetAddressExtension(1);
  tp.AddOptionalCmd(0x05);
  QVCIFDataCCPCanParam can;
  can.SetQuartzFreqECU(16000);
  can.SetBtr0(0x43);
  can.SetBtr1(0x2F);
  tp.SetCanParam(&can);
  QVCIFDataCCPChecksumParam sum;
  sum.SetCalcProc(0x9001);
  sum.SetMaxBlockLength(0x40);
  sum.SetChecksumCalc(0);
  tp.SetCheckSumParam(&sum);
  QVCIFDataCCPDefinedPages page;
  page.SetMemPageNo(1);
  page.SetMemPageName("Working");
  page.SetMemPageAddrExt(0);
  page.SetMemPageBaseAddr(0x40000);
  page.SetMemPageLength(0x1CE40);
  page.SetIsMemTypeRAM(1);
  page.SetIsMemTypeROM(1);
  page.SetIsMemTypeFLASH(1);
  // SetIsMemTypeEPROM pairs with the text's EEPROM keyword.
  page.SetIsMemTypeEPROM(1);
  page.SetIsRAMInitByECU(1);
  page.SetIsRAMInitByTOOL(1);
  page.SetIsAutoFLASHBack(1);
  page.SetIsFLASHBack(1);
  // DEFAULT is off, so the text lists every memory keyword except DEFAULT.
  page.SetIsDEFAULT(0);
  tp.AddDefinedPages(&page);
  // The TP_BLOB is handed over only after all its nested sections are attached, so the model's
  // copy includes them.
  model.SetTPBlob(&tp);
  QVCIFDataAddressMapping mapping;
  mapping.SetSourceAddress(0x1000);
  mapping.SetDestinationAddress(0x9000);
  mapping.SetLength(0x200);
  model.AddAddressMapping(&mapping);
}

// Both models get the same descriptor with an empty block, so any difference between the dumps
// comes from the content alone.
TEST(ReaderSettersTest, CcpSettersBuildWhatTheTextSays) {
  QVCIFDataCCP built;
  built.SetIFDataDescriptor("ASAP1B_CCP", "");
  AddCcpSource(built);
  AddCcpRasterAndGroup(built);
  SetCcpTPBlob(built);
  QVCIFDataCCP parsed;
  parsed.SetIFDataDescriptor("ASAP1B_CCP", "");
  // The text mixes forms the parser accepts: an unquoted T10, bare flag keywords such as
  // CAN_ID_VARIABLE, and both hex and decimal numbers.
  ASSERT_EQ(parsed.Parse_IF_DATA(R"(
    /begin SOURCE "10ms" 3 10 DISPLAY_IDENTIFIER T10
      /begin QP_BLOB 7 LENGTH 12 CAN_ID_VARIABLE REDUCTION_ALLOWED CAN_ID_FIXED 0x7EB
        FIRST_PID 240 RASTER 1 EXCLUSIVE 2 /end QP_BLOB
    /end SOURCE
    /begin RASTER "Cyl 1" "CYL1" 1 103 1 EXCLUSIVE 2 /end RASTER
    /begin EVENT_GROUP "Crank" "CRANK" RASTER 1 /end EVENT_GROUP
    /begin SEED_KEY "cal.dll" "daq.dll" "pgm.dll" /end SEED_KEY
    /begin CHECKSUM "sum.dll" /end CHECKSUM
    /begin TP_BLOB 0x201 0x202 0x7E8 0x7EA 1 2 BAUDRATE 500000 SAMPLE_POINT 66 SAMPLE_RATE 3
      BTL_CYCLES 16 SJW 2 SYNC_EDGE DUAL DAQ_MODE ALTERNATING BYTES_ONLY RESUME_SUPPORTED
      STORE_SUPPORTED CONSISTENCY DAQ ADDRESS_EXTENSION ODT OPTIONAL_CMD 5
      /begin CAN_PARAM 16000 0x43 0x2F /end CAN_PARAM
      /begin CHECKSUM_PARAM 0x9001 0x40 CHECKSUM_CALCULATION ACTIVE_PAGE /end CHECKSUM_PARAM
      /begin DEFINED_PAGES 1 "Working" 0 0x40000 0x1CE40 RAM ROM FLASH EEPROM RAM_INIT_BY_ECU
        RAM_INIT_BY_TOOL AUTO_FLASH_BACK FLASH_BACK /end DEFINED_PAGES
    /end TP_BLOB
    ADDRESS_MAPPING 0x1000 0x9000 0x200)"),
            0)
      << parsed.GetParseError();
  // Comparing dumps instead of single fields checks every value at once, including the
  // word-to-number pairs above.
  EXPECT_EQ(Dump(built), Dump(parsed));
}

// NUX sections expose public fields, so values are assigned directly; setters are used only for
// strings and nested sections.
TEST(ReaderSettersTest, NuxFieldsAndSettersBuildWhatTheTextSays) {
  QVCIFDataPLO built;
  QVDDCIFDataNUXSource source;
  source.PeriodRate = 10;
  source.ScalingUnit = 3;
  source.SetRasterName("Fast");
  source.TriggerType = 2;
  QVCIFDataNUXQPBlob qp;
  qp.ServiceID = 5;
  qp.AddressTableFormat = 1;
  // AddressExtension is 0 here, unlike the -1 in the shared sample; the text below says 0 as well.
  qp.AddressExtension = 0;
  source.SetQPBlob(&qp);
  built.AddSource(&source);

  QVCIFDataNUXTPBlob tp;
  tp.Version = 0x100;
  tp.StartAddressHardwareVars = 0xC0001000;
  tp.LengthSpecialVar = 0x40;
  tp.TriggerAddress = 0xC0002000;
  tp.SetDeviceName("PLO-A");
  tp.SetDeviceType("Logger");
  // An empty DeviceComment has to dump the same as the text's "" string.
  tp.SetDeviceComment("");
  tp.SetECUName("ECU1");
  tp.SetECUDescription("Engine");
  tp.ServiceType = 3;
  QVCIFDataNUXQuorvelServices services;
  services.MemBlockStartAddress = 0xD0000000;
  services.MemBlockLength = 0x800;
  services.ServiceConfigSectionOffset = 0x20;
  services.MaxNumberOfServices = 4;
  services.EnableSupport64Bit = 1;
  services.EnableSupport32Bit = 1;
  services.EnableSupport16Bit = 0;
  services.EnableSupport8Bit = 0;
  services.EnableSupportBlockCopy = 1;
  services.MaxNumberOfSubInterrupts = 4;
  services.NumberOfBitsPerSubInterrupt = 8;
  services.MailboxParamSize = 0x10;
  // Given is set to 1 next to the size, as a parse of MAILBOX_PARAM_SIZE on device 1 leaves it.
  services.MailboxParamSizeGiven = 1;
  tp.SetQuorvelServices(&services);
  QVCIFDataNUXCodeChk code;
  code.CodeAddressInParameters = 0x1000;
  code.CodeLengthInParameters = 0x200;
  code.CodeAddressInDAQRAM = 0x3000;
  code.CodeLengthInDAQRAM = 0x400;
  tp.SetCodeChk(&code);
  QVCIFDataNUXInternalDAQInfo info;
  info.MaxNumberOfDAQLists = 16;
  info.NumberOfEntries = 256;
  tp.SetPLOInternalDAQInfo(&info);
  QVCIFDataNUXQuorvelCmdService cmd;
  cmd.MailboxAddress = 0xD0001000;
  cmd.MailboxParamSize = 0x20;
  // The command service and the config data are passed by reference; the other sections are passed
  // by pointer.
  tp.SetPLOQuorvelCmdService(cmd);
  QVCIFDataNUXVarNUXConfigData config;
  config.Version = 2;
  config.AddVariableNUXCfgElement(0x1);
  // A zero element is kept as an entry of its own, matching "1 0" in the text.
  config.AddVariableNUXCfgElement(0x0);
  tp.SetPLOVarNUXConfigData(config);
  built.SetTPBlob(&tp);

  QVCIFDataPLO parsed;
  // The source name Fast is unquoted in the text, while the TP_BLOB strings are quoted; both forms
  // have to give the same dump as the setters.
  ASSERT_EQ(parsed.Parse_IF_DATA(nullptr, R"(/begin IF_DATA NUX_PLO1
    /begin SOURCE Fast 3 10 2 /begin QP_BLOB 5 1 0 /end QP_BLOB /end SOURCE
    /begin TP_BLOB 0x100 0xC0001000 0x40 0xC0002000 "PLO-A" "Logger" "" "ECU1" "Engine" 3
      /begin QUORVEL_SERVICES 0xD0000000 0x800 0x20 4 1 1 0 0 1 4 8 MAILBOX_PARAM_SIZE 0x10
      /end QUORVEL_SERVICES
      CODE_CHK 0x1000 0x200 0x3000 0x400
      INTERNAL_DAQ_INFO 16 256
      /begin QUORVEL_CMD_SERVICE 0xD0001000 MAILBOX_PARAM_SIZE 0x20 /end QUORVEL_CMD_SERVICE
      /begin VARIABLE_NUX_CONFIG_DATA 2 VARIABLE_NUX_CONFIG_LIST 1 0 /end VARIABLE_NUX_CONFIG_DATA
    /end TP_BLOB
  /end IF_DATA)"),
            0)
      << parsed.GetParseError();
  // If any field or setter above stores a value differently from the parser, the two dumps differ.
  EXPECT_EQ(Dump(built), Dump(parsed));
}

}  // namespace
