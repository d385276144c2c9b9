// The CCP reader's results and reports at its edges, over a real dictionary:
// the lookup, failing sections, repeated properties, value texts, sources,
// and COM failures injected through the dictionary's fault injection.
#include <gtest/gtest.h>

#include "ifdataaccess/ifdata_ccp_access.h"
#include "qvddapi/qvddfault.h"
#include "qvwin32/com_error.h"
#include "stored_tree.h"

using namespace qvddapi;

namespace {

// Detail pattern of an invalid-pointer report: the first %s takes the description of the object
// given and the second the path after it, as filled on the test at 134 with "Variable Description"
// and an empty path.
constexpr wchar_t kInvalid[] = L".(Details: Invalid pointer for '%s%s')";

// Each test gets a fresh stored dictionary and a created reader; TearDown clears any injected
// fault so that a fault armed in one test cannot fire in the next.
class CcpEdges : public ::testing::Test {
 protected:
  // A reader that was not created reads nothing and still returns 0 (see
  // BeforeCreateReadsNothing), so every fixture test depends on this Create.
  void SetUp() override { EXPECT_EQ(reader_.Create(), 0); }
  void TearDown() override { QvDDFaultClear(); }
  long Read(DDHandle handle) {
    // The view object is a temporary that lives only for this call, so the reader must not keep it
    // past ReadParameters.
    return reader_.ReadParameters(StoredDictionary::View(handle).Get());
  }
  // Most tests store their CCP IF_DATA under the segment, so this is the usual entry.
  long ReadSegment() { return Read(dd_.segment.GetHandle()); }
  // The one report made, checked against number and texts.
  void ExpectOneReport(long number, const std::wstring& text2, long status) {
    // An ASSERT inside a void helper returns from the helper only, but it keeps [0] from being
    // read on an empty list.
    ASSERT_EQ(reader_.GetReports().size(), 1u);
    const QvErrReport& r = reader_.GetReports()[0];
    EXPECT_EQ(r.number, number);
    // In every report checked through this helper, text1 names the IF_DATA and text2 carries the
    // detail.
    EXPECT_EQ(r.text1, L"ASAP1B_CCP");
    EXPECT_EQ(r.text2, text2);
    EXPECT_EQ(r.status, status);
  }
  // Adds a structured ASAP1B_CCP IF_DATA under the segment and returns its node, to which tests
  // add sections and sources.
  StoredNode Ccp() { return dd_.Structured(dd_.segment, "ASAP1B_CCP"); }

  StoredDictionary dd_;
  QVCIFDataCCPAccess reader_;
};

TEST(CcpReader, BeforeCreateReadsNothing) {
  StoredDictionary dd;
  dd.WithText(dd.module, "ASAP1B_CCP", "/begin RASTER \"a\" \"b\" 1 2 3 /end RASTER");
  QVCIFDataCCPAccess reader;
  // Before Create the call returns 0, reads the stored RASTER into nothing and makes no report, so
  // a 0 result alone does not show that anything was read.
  EXPECT_EQ(reader.ReadParameters(StoredDictionary::View(dd.module.GetHandle()).Get()), 0);
  EXPECT_EQ(reader.GetNumberOfRasters(), 0);
  EXPECT_TRUE(reader.GetReports().empty());
  EXPECT_EQ(reader.Create(), 0);
  EXPECT_EQ(reader.GetModuleName(), L"IFDataAccess");
  EXPECT_EQ(reader.GetMainModule(), QVERR_MainModDevices);
  EXPECT_EQ(reader.GetModuleNumber(), 1000);
  // The same call after Create reads the one RASTER.
  EXPECT_EQ(reader.ReadParameters(StoredDictionary::View(dd.module.GetHandle()).Get()), 0);
  EXPECT_EQ(reader.GetNumberOfRasters(), 1);

  // A copy is a created reader with the model and reports of the original.
  (void)reader.ReadParameters(nullptr);
  // The null read on the line above left exactly one report, so each copy must carry it along with
  // the model.
  QVCIFDataCCPAccess copy(reader);
  QVCIFDataCCPAccess assigned;
  assigned = copy;
  // Each copy reads the module again and adds to the copied raster: 1 copied + 1 new = 2, which
  // shows that the copy is created and holds its own model.
  for (QVCIFDataCCPAccess* c : {&copy, &assigned}) {
    EXPECT_EQ(Dump(*c), Dump(reader));
    EXPECT_EQ(c->GetReports().size(), 1u);
    EXPECT_EQ(c->GetModuleName(), L"IFDataAccess");
    EXPECT_EQ(c->ReadParameters(StoredDictionary::View(dd.module.GetHandle()).Get()), 0);
    EXPECT_EQ(c->GetNumberOfRasters(), 2);
  }
}

TEST_F(CcpEdges, NullObjectAndNeitherModuleNorSegmentGiveMinusOneWith199) {
  EXPECT_EQ(reader_.ReadParameters(nullptr), -1);
  // A variable handle is neither module nor segment, so it fails like a null object.
  EXPECT_EQ(Read(dd_.variable), -1);
  ASSERT_EQ(reader_.GetReports().size(), 2u);
  EXPECT_EQ(reader_.GetReports()[0].number, 199);
  // The first report names the variable through kInvalid; the second, for the null object, has no
  // owner before '->IF_DATA'.
  EXPECT_EQ(reader_.GetReports()[0].text2,
            QVCMessageModuleBase::FormatText(kInvalid, L"Variable Description", L""));
  EXPECT_EQ(reader_.GetReports()[1].text2, L".(Details: Invalid pointer for '->IF_DATA')");
}

TEST_F(CcpEdges, ModuleWithoutCcpReports199WithTheLookupsResult) {
  // The first read fails because the module holds no IF_DATA at all.
  EXPECT_EQ(Read(dd_.module.GetHandle()), -1);  // no IF_DATA at all
  dd_.Structured(dd_.module, "XCP");
  // With an XCP and a lower-case name stored, the second read still finds no CCP, and its detail
  // differs from the first.
  dd_.Structured(dd_.module, "asap1b_ccp");  // names compare with case
  EXPECT_EQ(Read(dd_.module.GetHandle()), -1);
  ASSERT_EQ(reader_.GetReports().size(), 2u);
  EXPECT_EQ(reader_.GetReports()[0].text2, L".(Details: The 'MODULE' contains no IF_DATA)");
  EXPECT_EQ(reader_.GetReports()[1].text2,
            L".(Details: The 'MODULE' contains no 'ASAP1B_CCP' IF_DATA)");
  // A missing CCP on a module gives -1 as result but ErrorStatus(199) as the report's status.
  EXPECT_EQ(reader_.GetReports()[1].status, reader_.ErrorStatus(199));
}

TEST_F(CcpEdges, SegmentWithoutCcpIsMinusThreeWithoutReport) {
  // Unlike a module, a segment without CCP is not an error: -3 and no report.
  EXPECT_EQ(ReadSegment(), -3);
  dd_.Structured(dd_.segment, "XCP");
  EXPECT_EQ(ReadSegment(), -3);
  EXPECT_TRUE(reader_.GetReports().empty());
}

// A segment whose IF_DATA cannot be walked is not a segment without CCP: the
// result stays -3, but the failure is reported.
TEST_F(CcpEdges, SegmentWhoseIFDataCannotBeWalkedReports199) {
  // The name is set so that the report can quote it as 'CALRAM'.
  ASSERT_EQ(dd_.segment.SetMemorySegmentName("CALRAM"), DD_OK);
  Ccp();
  // The first get_Count call on the IF_DATA list fails with the injected code 5003, so the walk
  // fails before CCP is found.
  QvDDFaultInject("IDDIFDataObjects::get_Count", 1, 5003);
  EXPECT_EQ(ReadSegment(), -3);
  ExpectOneReport(199, L".(Details: Exception while processing IF_DATA collection for 'CALRAM')",
                  reader_.ErrorStatus(199));
}

// A CCP object with neither SOURCE entries nor sections (a blob whose text
// cannot be given) is a missing IF_DATA, not an empty one read.
TEST_F(CcpEdges, ObjectHoldingNothingIsReportedNotReadAsEmpty) {
  Ccp();
  const long status = ReadSegment();
  // Here the result is the report's status, which is ErrorStatus(199), not -1 or -3.
  ExpectOneReport(199, L".(Details: The 'ASAP1B_CCP' IF_DATA holds neither a text nor sections)",
                  status);
  EXPECT_EQ(status, reader_.ErrorStatus(199));
}

TEST_F(CcpEdges, FailingSectionAfterAGoodOneKeepsTheGoodOne) {
  StoredNode ifd = Ccp();
  ifd.Section("SEED_KEY", {{"CalDll", "c"}, {"DaqDll", "d"}, {"PgmDll", "p"}});
  // This RASTER has no Rate (compare the one stored at 296), so its required property fails and
  // ends the read.
  ifd.Section("RASTER", {{"Name", "n"}, {"ShortName", "s"}, {"RasterID", "1"}, {"Unit", "3"}});
  ifd.Section("CHECKSUM", {{"ChecksumDll", "never read"}});
  const long status = ReadSegment();
  // The 102 report names the failing section by its stored name.
  ExpectOneReport(102, L"->RASTER", status);
  ASSERT_NE(reader_.GetSeedKey(), nullptr);
  EXPECT_STREQ(reader_.GetSeedKey()->GetPGMDll(), "p");
  // No part of the failing raster is kept, while the SEED_KEY read before it stays.
  EXPECT_EQ(reader_.GetNumberOfRasters(), 0);
  // The CHECKSUM after the failing section is never read, although its one property is present.
  EXPECT_EQ(reader_.GetChecksum(), nullptr);
}

// Dispatch by containment, "CHECKSUM" first: a CHECKSUM_PARAM at the top is
// read as a CHECKSUM (and fails for want of "ChecksumDll"); unknown names are
// skipped.
TEST_F(CcpEdges, SectionsAreChosenByContainmentInTheFixedOrder) {
  StoredNode ifd = Ccp();
  // The name contains "RASTER", so this section is read as a raster.
  ifd.Section("XCP_RASTER_X",
              {{"Name", "a"}, {"ShortName", "b"}, {"RasterID", "1"}, {"Unit", "2"}, {"Rate", "3"}});
  // "KP_BLOB" contains none of the known names and is skipped without a report.
  ifd.Section("KP_BLOB", {{"Anything", "1"}});
  ifd.Section("CHECKSUM_PARAM", {{"CalculationProcedure", "1"}, {"MaxBlockLength", "2"}});
  const long status = ReadSegment();
  ExpectOneReport(102, L"->CHECKSUM_PARAM", status);
  // The raster read before the failing CHECKSUM_PARAM stays in the model.
  EXPECT_EQ(reader_.GetNumberOfRasters(), 1);
}

TEST_F(CcpEdges, RepeatedPropertiesEndAtTheFirstMissingOrEmptyEntry) {
  StoredNode ifd = Ccp();
  // Raster(#3) is missing, so the list ends there and Raster(#4) is never read: {1, 3}.
  ifd.Section("EVENT_GROUP", {{"Name", "a"},
                              {"ShortName", "b"},
                              {"Raster", "1"},
                              {"Raster(#2)", "3"},
                              {"Raster(#4)", "9"}});
  ifd.Section("EVENT_GROUP(#2)",
              {{"Name", "c"}, {"ShortName", "d"}, {"Raster", ""}, {"Raster(#2)", "5"}});
  // The type word is dropped and 257 is cut to its low byte: 257 & 0xFF = 1.
  ifd.Section("EVENT_GROUP(#3)", {{"Name", "e"}, {"ShortName", "f"}, {"Raster", "UBYTE 257"}});
  EXPECT_EQ(ReadSegment(), 0);
  ASSERT_EQ(reader_.GetNumberOfEventGroups(), 3);
  EXPECT_EQ(reader_.GetEventGroupByIdx(0)->GetRasters(), (std::vector<std::uint8_t>{1, 3}));
  EXPECT_EQ(reader_.GetEventGroupByIdx(1)->GetRasters(), (std::vector<std::uint8_t>{0}));
  EXPECT_EQ(reader_.GetEventGroupByIdx(2)->GetRasters(), (std::vector<std::uint8_t>{1}));
}

// Text tests look at the whole value, with case; conversions drop up to the
// first blank.
TEST_F(CcpEdges, ValueTextsAndTheirConversions) {
  // Each row gives stored texts and the values expected from them; e.g. SyncEdge gives 1 only for
  // a text containing "DUAL" with case, DAQMode gives 0 only for one containing "ALTERNATING", and
  // Consistency 0 only for one containing "DAQ".
  struct Case {
    const char *sync, *daq, *consistency, *station, *order;
    int sync_edge, daq_mode, consistency_value;
    std::uint32_t station_value;
    std::int32_t order_value;
  } cases[] = {
      {"SYNC_EDGE DUAL", "DAQ_MODE ALTERNATING", "DAQ", "ULONG 0x1F", "ULONG 0x1F", 1, 0, 0, 31, 0},
      {"SINGLE", "BURST", "ODT", "0x1F", "-5", 0, 1, 1, 31, -5},
      {"dual", "alternating", "daq", "word  7", "word", 0, 1, 1, 7, 0},
      {"", "", "", "", "x 12abc", 0, 1, 1, 0, 12},
  };
  for (const Case& c : cases) {
    // A fresh dictionary and reader per row, so rows do not add to one another's model.
    StoredDictionary dd;
    StoredNode ifd = dd.Structured(dd.segment, "ASAP1B_CCP");
    ifd.Section("TP_Blob", {{"CCPVersion", "1"},
                            {"BlobVersion", "1"},
                            {"CANMessIDMaster", "1"},
                            {"CANMessIDSlave", "1"},
                            {"CCPStationAddress", c.station},
                            {"ByteOrder", c.order},
                            {"SyncEdge", c.sync},
                            {"DAQMode", c.daq},
                            {"Consistency", c.consistency},
                            {"SamplePoint", "UBYTE 300"}});
    QVCIFDataCCPAccess reader;
    (void)reader.Create();
    EXPECT_EQ(reader.ReadParameters(StoredDictionary::View(dd.segment.GetHandle()).Get()), 0);
    const QVCIFDataCCPTPBlob* tp = reader.GetTPBlob();
    ASSERT_NE(tp, nullptr) << c.sync;
    EXPECT_EQ(tp->GetSyncEdge(), c.sync_edge) << c.sync;
    EXPECT_EQ(tp->GetDAQMode(), c.daq_mode) << c.daq;
    EXPECT_EQ(tp->GetConsistency(), c.consistency_value) << c.consistency;
    EXPECT_EQ(tp->GetStationAddress(), c.station_value) << c.station;
    EXPECT_EQ(tp->GetByteOrder(), c.order_value) << c.order;
    // SamplePoint "UBYTE 300" keeps its low byte: 300 & 0xFF = 44.
    EXPECT_EQ(tp->GetSamplePoint(), 300 & 0xFF);
  }
}

TEST_F(CcpEdges, SourcesRateScalingUnitAndQPBlob) {
  StoredNode ifd = Ccp();
  // This source has no children, so it has no QP_BLOB, and no DisplayIdentifier property either.
  ifd.Source("SOURCE", 2.9, 7, {{"SourceBlobName", "no children"}});
  ifd.Source("SOURCE(#2)", -2.9, -6, {{"SourceBlobName", "neg"}})
      .Section("QP_BLOB", {{"NumberOfDAQList", "3"}, {"Exclusive", "x -7"}, {"Exclusive(#2)", ""}});
  ifd.Source("SOURCE(#3)", 1e12, 300, {{"SourceBlobName", "huge"}});
  EXPECT_EQ(ReadSegment(), 0);
  ASSERT_EQ(reader_.GetNumberOfSources(), 3);
  const QVCIFDataCCPSource* s = reader_.GetSourceByIdx(0);
  // A rate of 2.9 is cut toward zero to 2, and -2.9 to -2 below.
  EXPECT_EQ(s->GetPeriodRate(), 2);
  EXPECT_EQ(s->GetBasicScalingUnit(), 1000);
  EXPECT_EQ(s->GetQP_BLOB(), nullptr);
  EXPECT_FALSE(s->HasDisplayIdentifier());
  s = reader_.GetSourceByIdx(1);
  EXPECT_EQ(s->GetPeriodRate(), -2);
  EXPECT_EQ(s->GetBasicScalingUnit(), 0);
  ASSERT_NE(s->GetQP_BLOB(), nullptr);
  EXPECT_EQ(s->GetQP_BLOB()->GetDAQListNo(), 3);
  EXPECT_EQ(s->GetQP_BLOB()->GetEXCLUSIVEs(), (std::vector<int>{-7, 0}));
  // 1e12 does not fit an int, so the expected value is INT_MAX.
  EXPECT_EQ(reader_.GetSourceByIdx(2)->GetPeriodRate(), 2147483647);  // saturated, no UB
  EXPECT_EQ(reader_.GetSourceByIdx(2)->GetBasicScalingUnit(), 103);
}

TEST_F(CcpEdges, FailingSecondSourceKeepsTheFirstAndNamesItsIndex) {
  StoredNode ifd = Ccp();
  ifd.Source("SOURCE", 1, 0, {{"SourceBlobName", "first"}});
  // This source lacks SourceBlobName, so it fails; the report counts sources from 0, so the second
  // is "No.1".
  ifd.Source("SOURCE(#2)", 1, 0, {{"DisplayIdentifier", "no name"}});
  ifd.Section("RASTER",
              {{"Name", "n"}, {"ShortName", "s"}, {"RasterID", "1"}, {"Unit", "3"}, {"Rate", "4"}});
  const long status = ReadSegment();
  ExpectOneReport(102, L"->SOURCE No.1", status);
  ASSERT_EQ(reader_.GetNumberOfSources(), 1);
  EXPECT_STREQ(reader_.GetSourceByIdx(0)->GetDAQListName(), "first");
  // After a failing source the read stops, so the complete RASTER is not read.
  EXPECT_EQ(reader_.GetNumberOfRasters(), 0);  // the sections after the sources are not read

  // A QP_BLOB without its DAQ list number fails its source; a failing fetch
  // of an entry too.
  StoredDictionary dd;
  // A QP_BLOB without NumberOfDAQList fails its source, and the source is not kept: zero sources.
  dd.Structured(dd.segment, "ASAP1B_CCP")
      .Source("SOURCE", 1, 0, {{"SourceBlobName", "a"}})
      .Section("QP_BLOB", {{"LengthOfDAQList", "1"}});
  QVCIFDataCCPAccess reader;
  (void)reader.Create();
  (void)reader.ReadParameters(StoredDictionary::View(dd.segment.GetHandle()).Get());
  ASSERT_EQ(reader.GetReports().size(), 1u);
  EXPECT_EQ(reader.GetReports()[0].text2, L"->SOURCE No.0");
  EXPECT_EQ(reader.GetNumberOfSources(), 0);
}

TEST_F(CcpEdges, AddressMappingWithoutLengthIsAddedAndReported) {
  // No Length is stored for this mapping.
  Ccp().Section("ADDRESS_MAPPING", {{"SourceAddress", "0x1000"}, {"DestinationAddress", "0x9000"}});
  const long status = ReadSegment();
  ExpectOneReport(102, L"->ADDRESS_MAPPING", status);
  // Unlike a failing raster, the mapping is kept with length 0 although the section is reported.
  ASSERT_EQ(reader_.GetNumberOfAddressMappings(), 1);
  const QVCIFDataAddressMapping* m = reader_.GetAddressMappingByIdx(0);
  EXPECT_EQ(m->GetSourceAddress(), 0x1000u);
  EXPECT_EQ(m->GetDestinationAddress(), 0x9000u);
  EXPECT_EQ(m->GetLength(), 0u);
}

TEST_F(CcpEdges, TPBlobChildFailureDropsTheTPBlob) {
  StoredNode tp = Ccp().Section("TP_Blob", {{"CCPVersion", "1"},
                                            {"BlobVersion", "1"},
                                            {"CANMessIDMaster", "1"},
                                            {"CANMessIDSlave", "1"},
                                            {"CCPStationAddress", "1"},
                                            {"ByteOrder", "1"}});
  // CAN_PARAM is complete and reads without error before the failing child.
  tp.Section("CAN_PARAM", {{"QuartzFreqECU", "1"}, {"Btr0", "1"}, {"Btr1", "1"}});
  tp.Section("CHECKSUM_PARAM", {{"CalculationProcedure", "1"}});  // no MaxBlockLength
  const long status = ReadSegment();
  // The report names TP_Blob, not its failing child, and the whole TP_Blob is dropped.
  ExpectOneReport(102, L"->TP_Blob", status);
  EXPECT_EQ(reader_.GetTPBlob(), nullptr);
}

// Makes calls of `op` fail: those on `object`, else the nth.
void Arm(const char* op, const char* object, std::uint32_t nth) {
  // With an object name, calls on that object fail; without one, only the nth call of `op` fails;
  // both use the code 5003.
  if (object)
    QvDDFaultInjectByName(op, object, 5003);
  else
    QvDDFaultInject(op, nth, 5003);
}

// Failures of the stored tree: reported where the reader looks at the
// status, raised as QvComError where it does not.
TEST_F(CcpEdges, InjectedFailuresAreReportedOrRaised) {
  // One stored tree serves every case below; each case uses a fresh reader so reports do not pile
  // up.
  StoredNode ifd = Ccp();
  ifd.Source("SOURCE", 1, 0, {{"SourceBlobName", "a"}});
  StoredNode tp = ifd.Section("TP_Blob", {{"CCPVersion", "1"},
                                          {"BlobVersion", "1"},
                                          {"CANMessIDMaster", "1"},
                                          {"CANMessIDSlave", "1"},
                                          {"CCPStationAddress", "1"},
                                          {"ByteOrder", "1"}});
  tp.Section("CAN_PARAM", {{"QuartzFreqECU", "1"}, {"Btr0", "1"}, {"Btr1", "1"}});

  // Failures the reader checks: each must give exactly one report, whose status is the read's
  // result.
  struct Reported {
    const char* op;
    const char* object;  // null: the nth call
    std::uint32_t nth;
    std::wstring text2;
    // False where the report carries no detail text, as for the two get_Children and get_Item
    // cases.
    bool has_text2;
  } reported[] = {
      {"IDDIFDataObject::get_Sources", nullptr, 1, L"SOURCEs", true},
      {"IDDSourceBlobs::get_Item", nullptr, 1, L"->SOURCE No.0", true},
      // the first call is the source's (its QP_BLOB), the second the IF_DATA object's
      {"IDDIFDataObjectGeneric::get_Children", nullptr, 2, L"", false},
      {"IDDIFDataChildren::get_Item", "TP_Blob", 0, L"", false},
  };
  for (const Reported& r : reported) {
    QVCIFDataCCPAccess reader;
    (void)reader.Create();
    Arm(r.op, r.object, r.nth);
    const long status =
        reader.ReadParameters(StoredDictionary::View(dd_.segment.GetHandle()).Get());
    // Cleared before the asserts, so a failing ASSERT cannot leave the fault armed for the next
    // case.
    QvDDFaultClear();
    ASSERT_EQ(reader.GetReports().size(), 1u) << r.op;
    EXPECT_EQ(reader.GetReports()[0].has_text2, r.has_text2) << r.op;
    EXPECT_EQ(reader.GetReports()[0].text2, r.text2) << r.op;
    EXPECT_EQ(reader.GetReports()[0].status, status);
  }

  // Failures whose status the reader does not look at: they leave ReadParameters as QvComError,
  // with no report.
  struct Raised {
    const char* op;
    const char* object;
    HRESULT hr;
  } raised[] = {
      {"IDDSourceBlob::get_Rate", nullptr, static_cast<HRESULT>(0x80040000u | 5003)},
      {"IDDSourceBlob::get_ScalingUnit", nullptr, static_cast<HRESULT>(0x80040000u | 5003)},
      {"IDDIFDataChildren::get_Count", nullptr, static_cast<HRESULT>(0x80040000u | 5003)},
      {"IDDIFDataChildren::get_Item", "CAN_PARAM", E_POINTER},  // status not looked at
      {"IDDIFDataObjectGeneric::get_Children", "TP_Blob", E_POINTER},
      {"IDDMemorySegment::get_IF_DATA", nullptr, static_cast<HRESULT>(0x80040000u | 5003)},
  };
  for (const Raised& r : raised) {
    QVCIFDataCCPAccess reader;
    (void)reader.Create();
    // Only the first call of each operation fails.
    Arm(r.op, r.object, 1);
    try {
      (void)reader.ReadParameters(StoredDictionary::View(dd_.segment.GetHandle()).Get());
      // Reached only when the read returned normally.
      ADD_FAILURE() << r.op << " raised nothing";
    } catch (const QvComError& e) {
      EXPECT_EQ(e.Error(), r.hr) << r.op;
    }
    QvDDFaultClear();
    EXPECT_TRUE(reader.GetReports().empty()) << r.op;
  }
}

}  // namespace
