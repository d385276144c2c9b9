// NUX_PLO1 (device 1) and NUX_VRA1 (device 0) text: every section into the
// public fields and getters, the device-specific parts, and the dump read back.
#include <gtest/gtest.h>

#include <string>

#include "ifdata/ifdata_dump.h"
#include "ifdata/ifdata_nux.h"
#include "nux_sample.h"

namespace {

using nuxtest::kPlo;

// Parses the shared kPlo sample into a device-1 model and checks that each value lands in its
// field. The device number and name are already set before any parse, on construction.
TEST(NuxParseTest, PloTextFillsEveryField) {
  QVCIFDataPLO model;
  EXPECT_EQ(model.GetCurrentDevice(), 1);
  EXPECT_STREQ(model.GetCurrentDeviceName(), "NUX_PLO1");
  ASSERT_EQ(model.Parse_IF_DATA(nullptr, kPlo), 0) << model.GetParseError();
  // A complete, well-formed text leaves no parse notes; compare the VRA test, where an unusable
  // MAILBOX_PARAM_SIZE leaves exactly one.
  EXPECT_TRUE(model.GetParseNotes().empty());

  ASSERT_EQ(model.GetNumberOfSources(), 2);
  const QVDDCIFDataNUXSource* s = model.GetSourceByIdx(0);
  EXPECT_STREQ(s->GetRasterName(), "Fast");
  EXPECT_EQ(s->ScalingUnit, 3);
  EXPECT_EQ(s->PeriodRate, 10);
  EXPECT_EQ(s->TriggerType, 2);
  ASSERT_NE(s->GetQPBlob(), nullptr);
  EXPECT_EQ(s->GetQPBlob()->ServiceID, 5);
  EXPECT_EQ(s->GetQPBlob()->AddressTableFormat, 1);
  // AddressExtension is signed: the text's -1 reads back as -1.
  EXPECT_EQ(s->GetQPBlob()->AddressExtension, -1);
  // The "Slow" source has no QP_BLOB, so its getter gives null, not an empty section.
  EXPECT_EQ(model.GetSourceByIdx(1)->GetQPBlob(), nullptr);

  const QVCIFDataNUXTPBlob* tp = model.GetTPBlob();
  ASSERT_NE(tp, nullptr);
  EXPECT_EQ(tp->Version, 0x100u);
  EXPECT_EQ(tp->StartAddressHardwareVars, 0xC0001000u);
  EXPECT_EQ(tp->LengthSpecialVar, 0x40u);
  EXPECT_EQ(tp->TriggerAddress, 0xC0002000u);
  EXPECT_STREQ(tp->GetDeviceName(), "PLO-A");
  EXPECT_STREQ(tp->GetDeviceType(), "Logger");
  EXPECT_STREQ(tp->GetDeviceComment(), "bench unit");
  EXPECT_STREQ(tp->GetECUName(), "ECU1");
  EXPECT_STREQ(tp->GetECUDescription(), "Engine control");
  EXPECT_EQ(tp->ServiceType, 3);

  const QVCIFDataNUXQuorvelServices* q = tp->GetQuorvelServices();
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->MemBlockStartAddress, 0xD0000000u);
  EXPECT_EQ(q->MemBlockLength, 0x800u);
  EXPECT_EQ(q->ServiceConfigSectionOffset, 0x20u);
  // MaxNumberOfServices is signed and keeps -1, while the addresses and lengths around it are
  // unsigned and compared with u-suffixed values.
  EXPECT_EQ(q->MaxNumberOfServices, -1);
  EXPECT_EQ(q->EnableSupport64Bit, 1);
  EXPECT_EQ(q->EnableSupport32Bit, 1);
  EXPECT_EQ(q->EnableSupport16Bit, 0);
  EXPECT_EQ(q->EnableSupport8Bit, 0);
  EXPECT_EQ(q->EnableSupportBlockCopy, 1);
  EXPECT_EQ(q->MaxNumberOfSubInterrupts, 4);
  EXPECT_EQ(q->NumberOfBitsPerSubInterrupt, 8);
  // MailboxParamSizeGiven records that the optional MAILBOX_PARAM_SIZE keyword was present; on
  // device 1 it becomes 1 next to the 0x10 value.
  EXPECT_EQ(q->MailboxParamSize, 0x10u);
  EXPECT_EQ(q->MailboxParamSizeGiven, 1);

  ASSERT_NE(tp->GetCodeChk(), nullptr);
  EXPECT_EQ(tp->GetCodeChk()->CodeAddressInParameters, 0x1000u);
  EXPECT_EQ(tp->GetCodeChk()->CodeLengthInParameters, 0x200u);
  EXPECT_EQ(tp->GetCodeChk()->CodeAddressInDAQRAM, 0x3000u);
  EXPECT_EQ(tp->GetCodeChk()->CodeLengthInDAQRAM, 0x400u);
  ASSERT_NE(tp->GetPLOInternalDAQInfo(), nullptr);
  EXPECT_EQ(tp->GetPLOInternalDAQInfo()->MaxNumberOfDAQLists, 16);
  EXPECT_EQ(tp->GetPLOInternalDAQInfo()->NumberOfEntries, 256);
  ASSERT_NE(tp->GetPLOQuorvelCmdService(), nullptr);
  EXPECT_EQ(tp->GetPLOQuorvelCmdService()->MailboxAddress, 0xD0001000u);
  EXPECT_EQ(tp->GetPLOQuorvelCmdService()->MailboxParamSize, 0x20u);
  ASSERT_NE(tp->GetPLOVarNUXConfigData(), nullptr);
  EXPECT_EQ(tp->GetPLOVarNUXConfigData()->Version, 2u);
  // The list keeps the text's order, and 0xFFFFFFFF survives as a full 32-bit value.
  EXPECT_EQ(tp->GetPLOVarNUXConfigData()->GetVariableNUXCfgElements(),
            (std::vector<std::uint32_t>{1, 2, 0xFFFFFFFF}));
}

// A device-0 text: each source has only a name, a unit and a rate, and QUORVEL_SERVICES carries
// ten numbers with no bits-per-sub-interrupt field.
TEST(NuxParseTest, VraTextHasNoDeviceOneParts) {
  const char* text =
      "/begin IF_DATA NUX_VRA1\n"
      "  /begin SOURCE \"Fast\" 3 10 /begin QP_BLOB 1 2 3 /end QP_BLOB /end SOURCE\n"
      "  /begin TP_BLOB 1 2 3 4 \"\" \"\" \"\" \"\" \"\" 0\n"
      "    /begin QUORVEL_SERVICES 1 2 3 4 1 1 1 1 1 7 MAILBOX_PARAM_SIZE 9 /end QUORVEL_SERVICES\n"
      "    /begin INTERNAL_DAQ_INFO 2 3 /end INTERNAL_DAQ_INFO\n"
      "  /end TP_BLOB\n"
      "/end IF_DATA";
  QVCIFDataVRA model;
  EXPECT_EQ(model.GetCurrentDevice(), 0);
  EXPECT_STREQ(model.GetIFDataName(), "NUX_VRA1");
  ASSERT_EQ(model.Parse_IF_DATA(nullptr, text), 0) << model.GetParseError();
  // Device 0 has no trigger type, so the field keeps 0.
  EXPECT_EQ(model.GetSourceByIdx(0)->TriggerType, 0);
  const QVCIFDataNUXQuorvelServices* q = model.GetTPBlob()->GetQuorvelServices();
  // The tenth number (7) fills MaxNumberOfSubInterrupts. MAILBOX_PARAM_SIZE is not stored for
  // device 0: Given and the size stay 0, and one note names the keyword.
  EXPECT_EQ(q->MaxNumberOfSubInterrupts, 7);
  EXPECT_EQ(q->MailboxParamSizeGiven, 0);
  EXPECT_EQ(q->MailboxParamSize, 0u);
  ASSERT_EQ(model.GetParseNotes().size(), 1u);
  EXPECT_NE(model.GetParseNotes()[0].find("MAILBOX_PARAM_SIZE"), std::string::npos);
  // INTERNAL_DAQ_INFO is accepted on device 0 as well, and its second number (3) is reachable
  // through the PLO-named getter.
  EXPECT_EQ(model.GetTPBlob()->GetPLOInternalDAQInfo()->NumberOfEntries, 3);

  // A device-1 source (with its trigger type) is not a NUX_VRA1 source.
  QVCIFDataVRA strict;
  // Four numbers in a source (a trigger type) make the device-0 parse fail, and the failed parse
  // adds no source.
  EXPECT_NE(strict.Parse_IF_DATA(nullptr, "/begin SOURCE \"x\" 1 2 3 /end SOURCE"), 0);
  EXPECT_EQ(strict.GetNumberOfSources(), 0);
}

// A model is bound to one device. NUX_PLO1 text in a VRA model fails with QVIFDataWrongIFData, the
// error names the expected NUX_VRA1, and no TP_BLOB is stored. A bare base model has device -1 and
// an empty name, and it refuses any text with QVIFDataNoDevice.
TEST(NuxParseTest, TextOfTheOtherDeviceOrWithoutDeviceIsRefused) {
  QVCIFDataVRA vra;
  EXPECT_EQ(vra.Parse_IF_DATA(nullptr, kPlo), QVIFDataWrongIFData);
  EXPECT_NE(vra.GetParseError().find("NUX_VRA1"), std::string::npos);
  EXPECT_EQ(vra.GetTPBlob(), nullptr);
  QVDDCIFDataNUXBase none;
  EXPECT_EQ(none.GetCurrentDevice(), -1);
  EXPECT_STREQ(none.GetCurrentDeviceName(), "");
  EXPECT_EQ(none.Parse_IF_DATA(nullptr, "/begin SOURCE \"x\" 1 2 /end SOURCE"), QVIFDataNoDevice);
  EXPECT_EQ(none.GetNumberOfSources(), 0);
}

// Parse, dump, parse the dump, dump again: equal dumps show that parse-then-dump is stable for
// each device.
TEST(NuxParseTest, DumpReadsBackToTheSameTextForBothDevices) {
  QVCIFDataPLO plo;
  ASSERT_EQ(plo.Parse_IF_DATA(nullptr, kPlo), 0);
  std::string dump;
  ASSERT_EQ(QVDumpIFData(plo, dump), 0);
  QVCIFDataPLO plo_again;
  ASSERT_EQ(plo_again.Parse_IF_DATA(nullptr, dump.c_str()), 0) << plo_again.GetParseError();
  std::string second;
  ASSERT_EQ(QVDumpIFData(plo_again, second), 0);
  EXPECT_EQ(dump, second);

  QVCIFDataVRA vra;
  // This VRA text has no IF_DATA header and unquoted strings (a b c d e); it still parses, and the
  // dump adds the NUX_VRA1 header, which is checked at the end.
  ASSERT_EQ(vra.Parse_IF_DATA(nullptr,
                              "/begin SOURCE \"v\" 1 2 /end SOURCE "
                              "/begin TP_BLOB 1 2 3 4 a b c d e 5 "
                              "/begin QUORVEL_SERVICES 1 2 3 4 5 6 7 8 9 10 "
                              "/end QUORVEL_SERVICES /end TP_BLOB"),
            0)
      << vra.GetParseError();
  ASSERT_EQ(QVDumpIFData(vra, dump), 0);
  QVCIFDataVRA vra_again;
  ASSERT_EQ(vra_again.Parse_IF_DATA(nullptr, dump.c_str()), 0) << vra_again.GetParseError();
  ASSERT_EQ(QVDumpIFData(vra_again, second), 0);
  EXPECT_EQ(dump, second);
  EXPECT_NE(dump.find("/begin IF_DATA NUX_VRA1"), std::string::npos);
}

}  // namespace
