// ASAP1B_CCP text: every section read into the model, the tolerances real
// files need, and the canonical dump read back to the same text.
#include <gtest/gtest.h>

#include <string>

#include "ifdata/ifdata_ccp.h"
#include "ifdata/ifdata_dump.h"
#include "ccp_sample.h"

namespace {

// kCcpAllSections from ccp_sample.h uses every CCP section. The test checks that each value
// reaches its getter.
TEST(CcpParseTest, EverySectionReachesItsGetters) {
  QVCIFDataCCP model;
  ASSERT_EQ(model.Parse_IF_DATA(kCcpAllSections), 0) << model.GetParseError();
  // No notes means every tag in the sample was known to the parser.
  EXPECT_TRUE(model.GetParseNotes().empty());

  ASSERT_EQ(model.GetNumberOfSources(), 2);
  const QVCIFDataCCPSource* s = model.GetSourceByIdx(0);
  EXPECT_STREQ(s->GetDAQListName(), "10 ms");
  EXPECT_EQ(s->GetBasicScalingUnit(), 3);
  EXPECT_EQ(s->GetPeriodRate(), 10);
  EXPECT_STREQ(s->GetDisplayIdentifier(), "T10");
  const QVCIFDataCCPQPBlob* qp = s->GetQP_BLOB();
  ASSERT_NE(qp, nullptr);
  EXPECT_EQ(qp->GetDAQListNo(), 7);
  EXPECT_EQ(qp->GetLENGTH(), 12);
  EXPECT_TRUE(qp->IsCAN_ID_VARIABLE());
  EXPECT_EQ(qp->GetCAN_ID_FIXED(), 0x7EBu);
  EXPECT_EQ(qp->GetRASTERs(), (std::vector<std::uint8_t>{1, 2}));
  // QP_BLOB EXCLUSIVE values are held as signed ints, so -3 survives, while raster EXCLUSIVE
  // values below are bytes.
  EXPECT_EQ(qp->GetEXCLUSIVEs(), (std::vector<int>{-3, 4}));
  EXPECT_TRUE(qp->IsREDUCTION_ALLOWED());
  EXPECT_EQ(qp->GetFIRST_PID(), 0xF0);
  // The second source has neither a display identifier nor a QP_BLOB; both must read as absent.
  const QVCIFDataCCPSource* bare = model.GetSourceByIdx(1);
  EXPECT_FALSE(bare->HasDisplayIdentifier());
  EXPECT_EQ(bare->GetQP_BLOB(), nullptr);

  ASSERT_EQ(model.GetNumberOfRasters(), 1);
  const QVCIFDataCCPRaster* r = model.GetRasterByIdx(0);
  EXPECT_STREQ(r->GetName(), "Cyl 1");
  EXPECT_STREQ(r->GetShortName(), "CYL1");
  EXPECT_EQ(r->GetRasterID(), 1);
  EXPECT_EQ(r->GetUnit(), 103);
  EXPECT_EQ(r->GetRate(), 1);
  EXPECT_EQ(r->GetEXCLUSIVEs(), (std::vector<std::uint8_t>{2, 3}));

  ASSERT_EQ(model.GetNumberOfEventGroups(), 1);
  EXPECT_STREQ(model.GetEventGroupByIdx(0)->GetShortName(), "CRANK");
  EXPECT_EQ(model.GetEventGroupByIdx(0)->GetRasters(), (std::vector<std::uint8_t>{1, 2}));
  ASSERT_NE(model.GetSeedKey(), nullptr);
  EXPECT_STREQ(model.GetSeedKey()->GetCALDll(), "cal.dll");
  EXPECT_STREQ(model.GetSeedKey()->GetDAQDll(), "daq.dll");
  EXPECT_STREQ(model.GetSeedKey()->GetPGMDll(), "pgm.dll");
  ASSERT_NE(model.GetChecksum(), nullptr);
  EXPECT_STREQ(model.GetChecksum()->GetChecksumDllName(), "sum.dll");

  const QVCIFDataCCPTPBlob* tp = model.GetTPBlob();
  ASSERT_NE(tp, nullptr);
  EXPECT_EQ(tp->GetCCPVersion(), 0x201u);
  EXPECT_EQ(tp->GetBlobVersion(), 0x202u);
  EXPECT_EQ(tp->GetCANMessIDMaster(), 0x7E8u);
  EXPECT_EQ(tp->GetCANMessIDSlave(), 0x7EAu);
  EXPECT_EQ(tp->GetStationAddress(), 1u);
  EXPECT_EQ(tp->GetByteOrder(), 2);
  ASSERT_NE(tp->GetCanParam(), nullptr);
  EXPECT_EQ(tp->GetCanParam()->GetQuartzFreqECU(), 16000u);
  EXPECT_EQ(tp->GetCanParam()->GetBtr0(), 0x43);
  EXPECT_EQ(tp->GetCanParam()->GetBtr1(), 0x2F);
  EXPECT_EQ(tp->GetBaudrate(), 500000u);
  EXPECT_EQ(tp->GetSamplePoint(), 66);
  EXPECT_EQ(tp->GetSampleRate(), 3);
  EXPECT_EQ(tp->GetBTLCycles(), 16);
  EXPECT_EQ(tp->GetSJW(), 2);
  EXPECT_EQ(tp->GetSyncEdge(), QVCCPSyncEdgeDual);
  EXPECT_EQ(tp->GetDAQMode(), QVCCPDAQModeAlternating);
  EXPECT_TRUE(tp->IsBytesOnly());
  EXPECT_TRUE(tp->IsResumeSupported());
  EXPECT_TRUE(tp->IsStoreSupported());
  EXPECT_EQ(tp->GetConsistency(), QVCCPConsistencyDAQ);
  EXPECT_EQ(tp->GetAddressExtension(), QVCCPAddrExtODT);
  ASSERT_NE(tp->GetCheckSumParam(), nullptr);
  EXPECT_EQ(tp->GetCheckSumParam()->GetCalcProc(), 0x9001u);
  EXPECT_EQ(tp->GetCheckSumParam()->GetMaxBlockLength(), 0x40u);
  EXPECT_EQ(tp->GetCheckSumParam()->GetChecksumCalc(), QVCCPChkSumCalcBitOrWithOptPage);
  ASSERT_EQ(tp->GetNumberOfDefinedPages(), 2);
  const QVCIFDataCCPDefinedPages* p = tp->GetDefinedPagesByIdx(0);
  EXPECT_EQ(p->GetMemPageNo(), 1);
  EXPECT_STREQ(p->GetMemPageName(), "Working");
  EXPECT_EQ(p->GetMemPageBaseAddr(), 0x40000u);
  EXPECT_EQ(p->GetMemPageLength(), 0x1CE40u);
  // The first page sets all nine memory and initialisation flags, so each flag getter is reached
  // at least once.
  EXPECT_TRUE(p->IsMemTypeRAM() && p->IsMemTypeROM() && p->IsMemTypeFLASH() &&
              p->IsMemTypeEPROM() && p->IsRAMInitByECU() && p->IsRAMInitByTOOL() &&
              p->IsAutoFLASHBack() && p->IsFLASHBack() && p->IsDEFAULT());
  // The second page sets none of them and differs only in address extension 1.
  const QVCIFDataCCPDefinedPages* q = tp->GetDefinedPagesByIdx(1);
  EXPECT_EQ(q->GetMemPageAddrExt(), 1);
  EXPECT_FALSE(q->IsMemTypeRAM() || q->IsMemTypeFLASH() || q->IsDEFAULT());
  EXPECT_EQ(tp->GetOptionalCmds(), (std::vector<std::uint32_t>{0x05, 0x22}));

  ASSERT_EQ(model.GetNumberOfAddressMappings(), 1);
  EXPECT_EQ(model.GetAddressMappingByIdx(0)->GetSourceAddress(), 0x1000u);
  EXPECT_EQ(model.GetAddressMappingByIdx(0)->GetDestinationAddress(), 0x9000u);
  EXPECT_EQ(model.GetAddressMappingByIdx(0)->GetLength(), 0x200u);
}

// Optional TP_BLOB values that are left out report Has as false, while their getters still return
// defaults: SINGLE, BURST, ODT and ODT. The dump must not write them, so the absence survives a
// round trip.
TEST(CcpParseTest, AbsentOptionalValuesStayAbsentWithTheirDefaults) {
  QVCIFDataCCP model;
  // This text gives only the six required TP_BLOB numbers plus a CHECKSUM_PARAM without its
  // optional checksum calculation.
  ASSERT_EQ(model.Parse_IF_DATA("/begin TP_BLOB 1 2 3 4 5 6 "
                                "/begin CHECKSUM_PARAM 1 2 /end CHECKSUM_PARAM /end TP_BLOB"),
            0)
      << model.GetParseError();
  const QVCIFDataCCPTPBlob* tp = model.GetTPBlob();
  EXPECT_FALSE(tp->HasBaudrate() || tp->HasSamplePoint() || tp->HasSampleRate() ||
               tp->HasBTLCycles() || tp->HasSJW() || tp->HasSyncEdge() || tp->HasDAQMode() ||
               tp->HasConsistency() || tp->HasAddressExtension());
  EXPECT_EQ(tp->GetSyncEdge(), QVCCPSyncEdgeSingle);
  EXPECT_EQ(tp->GetDAQMode(), QVCCPDAQModeBurst);
  EXPECT_EQ(tp->GetConsistency(), QVCCPConsistencyODT);
  EXPECT_EQ(tp->GetAddressExtension(), QVCCPAddrExtODT);
  EXPECT_FALSE(tp->GetCheckSumParam()->HasChecksumCalc());
  EXPECT_EQ(tp->GetCanParam(), nullptr);
  std::string dump;
  ASSERT_EQ(QVDumpIFData(model, dump), 0);
  // A default value written into the dump would turn absent into present on the next parse; these
  // finds guard against that.
  EXPECT_EQ(dump.find("SYNC_EDGE"), std::string::npos);
  EXPECT_EQ(dump.find("CHECKSUM_CALCULATION"), std::string::npos);
}

// Texts that real files hold and that must read like their strict form.
struct ToleranceCase {
  const char* name;
  const char* text;
  const char* strict;  // the same content written strictly
};

// Each row pairs a loose text with its strict form. Numeric enums map SYNC_EDGE 0 to SINGLE,
// DAQ_MODE 0 to ALTERNATING and CONSISTENCY 1 to ODT. A doubled quote inside a string reads as an
// escaped quote, ADDR_MAPPING and the block form both read as ADDRESS_MAPPING, and /begin and /end
// match in any letter case.
const ToleranceCase kTolerances[] = {
    {"numeric enum values",
     "/begin TP_BLOB 1 2 3 4 5 6 SYNC_EDGE 0 DAQ_MODE 0 CONSISTENCY 1 /end TP_BLOB",
     "/begin TP_BLOB 1 2 3 4 5 6 SYNC_EDGE SINGLE DAQ_MODE ALTERNATING CONSISTENCY ODT /end "
     "TP_BLOB"},
    {"bare identifiers for strings", "/begin SOURCE Fast 3 10 DISPLAY_IDENTIFIER DAQ1 /end SOURCE",
     "/begin SOURCE \"Fast\" 3 10 DISPLAY_IDENTIFIER \"DAQ1\" /end SOURCE"},
    {"comments and CRLF",
     "/* head */\r\n/begin CHECKSUM // the library\r\n \"a.dll\" /* tail */\r\n/end CHECKSUM\r\n",
     "/begin CHECKSUM \"a.dll\" /end CHECKSUM"},
    {"empty strings", "/begin SEED_KEY \"\" \"\" \"\" /end SEED_KEY",
     "/begin SEED_KEY \"\" \"\" \"\" /end SEED_KEY"},
    {"ADDR_MAPPING spelling", "ADDR_MAPPING 0x10 0x20 0x30", "ADDRESS_MAPPING 0x10 0x20 0x30"},
    {"ADDRESS_MAPPING as a block", "/begin ADDRESS_MAPPING 0x10 0x20 0x30 /end ADDRESS_MAPPING",
     "ADDRESS_MAPPING 0x10 0x20 0x30"},
    {"bare IF_DATA name ahead", "ASAP1B_CCP /begin CHECKSUM \"a\" /end CHECKSUM",
     "/begin IF_DATA ASAP1B_CCP /begin CHECKSUM \"a\" /end CHECKSUM /end IF_DATA"},
    {"escaped quotes", "/begin CHECKSUM \"a\\\"b\\\\c\"\"d\" /end CHECKSUM",
     "/begin CHECKSUM \"a\\\"b\\\\c\\\"d\" /end CHECKSUM"},
    {"keywords in any case for /begin and /end", "/BEGIN CHECKSUM \"a\" /End CHECKSUM",
     "/begin CHECKSUM \"a\" /end CHECKSUM"},
};

// The two models are compared through their canonical dumps, so equal dumps mean every held value
// matched without checking each getter.
TEST(CcpParseTest, TolerantTextsReadLikeTheirStrictForm) {
  for (const ToleranceCase& c : kTolerances) {
    SCOPED_TRACE(c.name);
    QVCIFDataCCP tolerant;
    QVCIFDataCCP strict;
    // Both texts must parse; a failure of the strict form would point at the row rather than at
    // the tolerance.
    ASSERT_EQ(tolerant.Parse_IF_DATA(c.text), 0) << tolerant.GetParseError();
    ASSERT_EQ(strict.Parse_IF_DATA(c.strict), 0) << strict.GetParseError();
    std::string a;
    std::string b;
    ASSERT_EQ(QVDumpIFData(tolerant, a), 0);
    ASSERT_EQ(QVDumpIFData(strict, b), 0);
    EXPECT_EQ(a, b);
  }
}

// Unknown blocks are skipped together with their nested blocks, and unknown tags together with the
// values after them. Parsing then resumes: the QP_BLOB after FUTURE_TAG 1 "x" and the BAUDRATE
// after VENDOR_OPTION are still read.
TEST(CcpParseTest, UnknownTagsAndBlocksAreSkippedWithANote) {
  QVCIFDataCCP model;
  const char* text =
      "/begin IF_DATA ASAP1B_CCP\n"
      "  /begin KP_BLOB 0x10 /begin NESTED 1 /end NESTED /end KP_BLOB\n"
      "  /begin SOURCE \"s\" 0 0 FUTURE_TAG 1 \"x\" /begin QP_BLOB 1 NEW_FLAG /end QP_BLOB /end "
      "SOURCE\n"
      "  /begin TP_BLOB 1 2 3 4 5 6 VENDOR_OPTION BAUDRATE 250000 /end TP_BLOB\n"
      "/end IF_DATA";
  ASSERT_EQ(model.Parse_IF_DATA(text), 0) << model.GetParseError();
  // There are four notes, one each for KP_BLOB, FUTURE_TAG, NEW_FLAG and VENDOR_OPTION; only the
  // first two are compared in full. The line numbers come from the "\n" in the text.
  ASSERT_EQ(model.GetParseNotes().size(), 4u);
  EXPECT_EQ(model.GetParseNotes()[0], "line 2: ASAP1B_CCP: unknown block \"KP_BLOB\" skipped");
  EXPECT_EQ(model.GetParseNotes()[1], "line 3: SOURCE: unknown tag \"FUTURE_TAG\" skipped");
  EXPECT_EQ(model.GetSourceByIdx(0)->GetQP_BLOB()->GetDAQListNo(), 1);
  EXPECT_EQ(model.GetTPBlob()->GetBaudrate(), 250000u);
}

// A second parse adds to the model instead of clearing it. Repeatable sections such as SOURCE are
// appended, while a section held once, such as CHECKSUM, is replaced by the newer one.
TEST(CcpParseTest, ParseAddsToTheModelAndReplacesSectionsHeldOnce) {
  QVCIFDataCCP model;
  ASSERT_EQ(model.Parse_IF_DATA(
                "/begin SOURCE \"a\" 0 0 /end SOURCE /begin CHECKSUM \"one\" /end CHECKSUM"),
            0);
  const QVCIFDataCCPSource* first = model.GetSourceByIdx(0);
  ASSERT_EQ(model.Parse_IF_DATA(
                "/begin SOURCE \"b\" 0 0 /end SOURCE /begin CHECKSUM \"two\" /end CHECKSUM"),
            0);
  ASSERT_EQ(model.GetNumberOfSources(), 2);
  // The first source keeps its address and value after the second parse, so pointers taken earlier
  // remain usable.
  EXPECT_EQ(model.GetSourceByIdx(0), first);
  EXPECT_STREQ(first->GetDAQListName(), "a");
  EXPECT_STREQ(model.GetSourceByIdx(1)->GetDAQListName(), "b");
  EXPECT_STREQ(model.GetChecksum()->GetChecksumDllName(), "two");
}

// With a descriptor set, the dump starts with a descriptor comment line before /begin IF_DATA. The
// parser must accept that dump and give back the same text.
TEST(CcpParseTest, DumpReadsBackToTheSameText) {
  QVCIFDataCCP model;
  model.SetIFDataDescriptor("ASAP1B_CCP", "ADDRESS_MAPPING");
  ASSERT_EQ(model.Parse_IF_DATA(kCcpAllSections), 0);
  std::string dump;
  ASSERT_EQ(QVDumpIFData(model, dump), 0);
  QVCIFDataCCP again;
  again.SetIFDataDescriptor("ASAP1B_CCP", "ADDRESS_MAPPING");
  ASSERT_EQ(again.Parse_IF_DATA(dump.c_str()), 0) << again.GetParseError() << "\n" << dump;
  std::string second;
  ASSERT_EQ(QVDumpIFData(again, second), 0);
  EXPECT_EQ(dump, second);
  // rfind with position 0 checks that the dump begins exactly with the descriptor line followed by
  // the IF_DATA opening.
  EXPECT_EQ(dump.rfind(
                "// descriptor \"ASAP1B_CCP\" \"ADDRESS_MAPPING\"\n/begin IF_DATA ASAP1B_CCP\n", 0),
            0u);
}

}  // namespace
