// The CCP fragment of the shared corpus (If_ccp4.a2l), read into a model and
// compared, value by value, with what its text says.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "ifdata/ifdata_ccp.h"
#include "ifdata/ifdata_dump.h"

namespace {

// Reads the whole file in binary mode, so CRLF line ends reach the parser unchanged. A file that
// cannot be opened yields an empty string, which SetUp treats as a missing corpus.
std::string ReadCorpusFile(const char* relative) {
  std::ifstream in(std::string(QV_CORPUS_DIR) + "/" + relative, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Each test gets a model freshly parsed from the corpus file. When the corpus is missing, the test
// is skipped rather than failed.
class CcpCorpusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    text_ = ReadCorpusFile("a2l/christoph2__pyA2L/examples/If_ccp4.a2l");
    if (text_.empty()) GTEST_SKIP() << "shared corpus not found under " << QV_CORPUS_DIR;
    // A fatal failure here stops the test body from running, so the tests below can use model_
    // without checking that the parse succeeded.
    ASSERT_EQ(model_.Parse_IF_DATA(text_.c_str()), 0) << model_.GetParseError();
  }
  std::string text_;
  QVCIFDataCCP model_;
};

TEST_F(CcpCorpusTest, SourcesMatchTheText) {
  // One row per SOURCE in the corpus, with the fields in the order they are compared below.
  struct Expected {
    const char* name;
    int unit;
    int rate;
    const char* display;
    int daq;
    int length;
    unsigned can_id;
    int raster;
    int first_pid;
  };
  // In the corpus, each source's raster equals its DAQ list number, and FIRST_PID rises by 16 per
  // source: 0, 16, 32 and so on up to 112 for the eighth.
  const Expected kSources[] = {
      {"Crankshaft Synchronous Cyl.1", 0, 0, "DAQ1", 1, 10, 0x7EB, 1, 0},
      {"Crankshaft Synchronous Cyl.2", 0, 0, "DAQ2", 2, 10, 0x7EB, 2, 16},
      {"Crankshaft Synchronous Cyl.3", 0, 0, "DAQ3", 3, 10, 0x7EB, 3, 32},
      {"Crankshaft Synchronous Cyl.4", 0, 0, "DAQ4", 4, 10, 0x7EB, 4, 48},
      {"Crankshaft Synchronous Cyl.5", 0, 0, "DAQ5", 5, 10, 0x7EB, 5, 64},
      {"Crankshaft Synchronous Cyl.6", 0, 0, "DAQ6", 6, 10, 0x7EB, 6, 80},
      {"Time Synchronous 10ms", 3, 10, "_10ms", 30, 10, 0x7EC, 30, 96},
      {"Display", 0, 0, "Disp", 31, 60, 0x7ED, 31, 112},
  };
  // The count is asserted first so that the fixed loop over indices 0 to 7 stays within the model.
  ASSERT_EQ(model_.GetNumberOfSources(), 8);
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    const Expected& e = kSources[i];
    const QVCIFDataCCPSource* s = model_.GetSourceByIdx(i);
    EXPECT_STREQ(s->GetDAQListName(), e.name);
    EXPECT_EQ(s->GetBasicScalingUnit(), e.unit);
    EXPECT_EQ(s->GetPeriodRate(), e.rate);
    EXPECT_STREQ(s->GetDisplayIdentifier(), e.display);
    const QVCIFDataCCPQPBlob* qp = s->GetQP_BLOB();
    ASSERT_NE(qp, nullptr);
    EXPECT_EQ(qp->GetDAQListNo(), e.daq);
    EXPECT_EQ(qp->GetLENGTH(), e.length);
    EXPECT_EQ(qp->GetCAN_ID_FIXED(), e.can_id);
    // Each corpus source names exactly one raster, so the expected list is a single element.
    EXPECT_EQ(qp->GetRASTERs(), std::vector<std::uint8_t>{static_cast<std::uint8_t>(e.raster)});
    EXPECT_EQ(qp->GetFIRST_PID(), e.first_pid);
    // None of the corpus sources uses the optional CAN_ID_VARIABLE, REDUCTION_ALLOWED or EXCLUSIVE
    // entries.
    EXPECT_FALSE(qp->IsCAN_ID_VARIABLE() || qp->IsREDUCTION_ALLOWED());
    EXPECT_TRUE(qp->GetEXCLUSIVEs().empty());
  }
}

TEST_F(CcpCorpusTest, RastersEventGroupAndSeedKeyMatchTheText) {
  struct Expected {
    const char* name;
    const char* short_name;
    int id;
    int unit;
    int rate;
  };
  // The six crankshaft rasters share unit 103 and rate 1; the 10 ms and display rasters use unit 3
  // with rates 10 and 100.
  const Expected kRasters[] = {
      {"Crankshaft Synchronous Cyl. 1", "CYL1", 1, 103, 1},
      {"Crankshaft Synchronous Cyl. 2", "CYL2", 2, 103, 1},
      {"Crankshaft Synchronous Cyl. 3", "CYL3", 3, 103, 1},
      {"Crankshaft Synchronous Cyl. 4", "CYL4", 4, 103, 1},
      {"Crankshaft Synchronous Cyl. 5", "CYL5", 5, 103, 1},
      {"Crankshaft Synchronous Cyl. 6", "CYL6", 6, 103, 1},
      {"Time Synchronous 10ms", "10ms", 30, 3, 10},
      {"Display", "DISP", 31, 3, 100},
  };
  ASSERT_EQ(model_.GetNumberOfRasters(), 8);
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    const QVCIFDataCCPRaster* r = model_.GetRasterByIdx(i);
    EXPECT_STREQ(r->GetName(), kRasters[i].name);
    EXPECT_STREQ(r->GetShortName(), kRasters[i].short_name);
    EXPECT_EQ(r->GetRasterID(), kRasters[i].id);
    EXPECT_EQ(r->GetUnit(), kRasters[i].unit);
    EXPECT_EQ(r->GetRate(), kRasters[i].rate);
    EXPECT_TRUE(r->GetEXCLUSIVEs().empty());
  }
  // The single event group gathers the six crankshaft rasters, 1 to 6.
  ASSERT_EQ(model_.GetNumberOfEventGroups(), 1);
  const QVCIFDataCCPEventGroup* g = model_.GetEventGroupByIdx(0);
  EXPECT_STREQ(g->GetName(), "Crankshaft Synchronous Cyl 1-6");
  EXPECT_STREQ(g->GetShortName(), "CRANK");
  EXPECT_EQ(g->GetRasters(), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6}));
  ASSERT_NE(model_.GetSeedKey(), nullptr);
  // The corpus gives SEED_KEY with three empty DLL names. The section is still present, with empty
  // strings rather than missing values.
  EXPECT_STREQ(model_.GetSeedKey()->GetCALDll(), "");
  EXPECT_STREQ(model_.GetSeedKey()->GetDAQDll(), "");
  EXPECT_STREQ(model_.GetSeedKey()->GetPGMDll(), "");
  // This fragment has no CHECKSUM and no address mappings, so both must stay absent.
  EXPECT_EQ(model_.GetChecksum(), nullptr);
  EXPECT_EQ(model_.GetNumberOfAddressMappings(), 0);
}

TEST_F(CcpCorpusTest, TPBlobMatchesTheText) {
  const QVCIFDataCCPTPBlob* tp = model_.GetTPBlob();
  ASSERT_NE(tp, nullptr);
  // The versions, identifiers and page addresses are compared with the hex values written in the
  // corpus.
  EXPECT_EQ(tp->GetCCPVersion(), 0x0201u);
  EXPECT_EQ(tp->GetBlobVersion(), 0x0202u);
  EXPECT_EQ(tp->GetCANMessIDMaster(), 0x07E8u);
  EXPECT_EQ(tp->GetCANMessIDSlave(), 0x7EAu);
  EXPECT_EQ(tp->GetStationAddress(), 1u);
  EXPECT_EQ(tp->GetByteOrder(), 2);
  EXPECT_EQ(tp->GetBaudrate(), 500000u);
  EXPECT_EQ(tp->GetSamplePoint(), 66);
  EXPECT_EQ(tp->GetSampleRate(), 1);
  EXPECT_EQ(tp->GetBTLCycles(), 16);
  EXPECT_EQ(tp->GetSJW(), 2);
  EXPECT_TRUE(tp->HasSyncEdge());
  EXPECT_EQ(tp->GetSyncEdge(), QVCCPSyncEdgeSingle);  // written "SYNC_EDGE 0"
  EXPECT_EQ(tp->GetDAQMode(), QVCCPDAQModeBurst);
  EXPECT_FALSE(tp->IsBytesOnly());
  EXPECT_TRUE(tp->IsResumeSupported());
  EXPECT_TRUE(tp->IsStoreSupported());  // given after CHECKSUM_PARAM
  EXPECT_EQ(tp->GetConsistency(), QVCCPConsistencyDAQ);
  EXPECT_EQ(tp->GetAddressExtension(), QVCCPAddrExtDAQ);
  EXPECT_EQ(tp->GetCanParam(), nullptr);
  const QVCIFDataCCPChecksumParam* sum = tp->GetCheckSumParam();
  ASSERT_NE(sum, nullptr);
  EXPECT_EQ(sum->GetCalcProc(), 0x9001u);
  EXPECT_EQ(sum->GetMaxBlockLength(), 0x40u);
  EXPECT_EQ(sum->GetChecksumCalc(), QVCCPChkSumCalcActivePage);

  // The two pages differ in their flags. The working page is RAM initialised by the ECU with FLASH
  // back; the reference page is FLASH and the default.
  ASSERT_EQ(tp->GetNumberOfDefinedPages(), 2);
  const QVCIFDataCCPDefinedPages* work = tp->GetDefinedPagesByIdx(0);
  EXPECT_EQ(work->GetMemPageNo(), 1);
  EXPECT_STREQ(work->GetMemPageName(), "Workingpage");
  EXPECT_EQ(work->GetMemPageAddrExt(), 0);
  EXPECT_EQ(work->GetMemPageBaseAddr(), 0x40000u);
  EXPECT_EQ(work->GetMemPageLength(), 0x1CE40u);
  EXPECT_TRUE(work->IsMemTypeRAM() && work->IsRAMInitByECU() && work->IsFLASHBack());
  EXPECT_FALSE(work->IsMemTypeFLASH() || work->IsDEFAULT() || work->IsMemTypeROM());
  const QVCIFDataCCPDefinedPages* ref = tp->GetDefinedPagesByIdx(1);
  EXPECT_EQ(ref->GetMemPageNo(), 2);
  EXPECT_STREQ(ref->GetMemPageName(), "Referencpage");
  EXPECT_EQ(ref->GetMemPageBaseAddr(), 0x440000u);
  EXPECT_EQ(ref->GetMemPageLength(), 0x1CE40u);
  EXPECT_TRUE(ref->IsMemTypeFLASH() && ref->IsDEFAULT());
  EXPECT_FALSE(ref->IsMemTypeRAM() || ref->IsFLASHBack());

  // The last OPTIONAL_CMD line of the file is commented out.
  EXPECT_EQ(tp->GetOptionalCmds(),
            (std::vector<std::uint32_t>{0x05, 0x08, 0x09, 0x0C, 0x0E, 0x11, 0x12, 0x13, 0x18, 0x19,
                                        0x20, 0x21, 0x22}));
  // No notes means the parser knew every tag and block in the corpus file.
  EXPECT_TRUE(model_.GetParseNotes().empty());
}

// The dump is parsed again and dumped a second time. Equal dumps show that the canonical form
// reads back to the same model; the dump is not compared with the corpus text itself.
TEST_F(CcpCorpusTest, DumpOfTheCorpusModelReadsBackToTheSameModel) {
  std::string dump;
  ASSERT_EQ(QVDumpIFData(model_, dump), 0);
  QVCIFDataCCP again;
  ASSERT_EQ(again.Parse_IF_DATA(dump.c_str()), 0) << again.GetParseError();
  std::string second;
  ASSERT_EQ(QVDumpIFData(again, second), 0);
  EXPECT_EQ(dump, second);
}

}  // namespace
