// The CCP reader over a real dictionary: the stored text road and the stored
// sections road give the same model for the same IF_DATA, every section and
// property of the stored form reaches the model, and a second read adds.
#include <gtest/gtest.h>

#include "ifdataaccess/ifdata_ccp_access.h"
#include "ccp_sample.h"
#include "stored_tree.h"

namespace {

// kCcpAllSections in the stored structured form, values with and without a
// leading type word.
void StoreAllSections(StoredNode ifd) {
  // The first source carries a QP_BLOB child with both plain and type-word values.
  StoredNode s1 =
      ifd.Source("SOURCE", 10.0, -3, {{"SourceBlobName", "10 ms"}, {"DisplayIdentifier", "T10"}});
  // Values like "UWORD 7" and bare "12" are mixed on purpose: the stored road must give the same
  // model as the text either way.
  s1.Section("QP_BLOB", {{"NumberOfDAQList", "UWORD 7"},
                         {"LengthOfDAQList", "12"},
                         {"CANIDVariable", "CAN_ID_VARIABLE"},
                         {"CANIDFixed", "ULONG 0x7EB"},
                         {"Raster", "UBYTE 1"},
                         {"Raster(#2)", "2"},
                         {"Exclusive", "-3"},
                         {"Exclusive(#2)", "4"},
                         {"ReductionAllowed", "REDUCTION_ALLOWED"},
                         {"FirstPID", "240"}});
  // A second source without children, so the model holds one source with and one without a
  // QP_BLOB.
  ifd.Source("SOURCE(#2)", 0.0, -6, {{"SourceBlobName", "bare"}});
  ifd.Section("RASTER", {{"Name", "Cyl 1"},
                         {"ShortName", "CYL1"},
                         {"RasterID", "1"},
                         {"Unit", "103"},
                         {"Rate", "SLONG 1"},
                         {"Exclusive", "2"},
                         {"Exclusive(#2)", "3"}});
  ifd.Section("EVENT_GROUP",
              {{"Name", "Crank"}, {"ShortName", "CRANK"}, {"Raster", "1"}, {"Raster(#2)", "2"}});
  ifd.Section("SEED_KEY", {{"CalDll", "cal.dll"}, {"DaqDll", "daq.dll"}, {"PgmDll", "pgm.dll"}});
  ifd.Section("CHECKSUM", {{"ChecksumDll", "sum.dll"}});
  // TP_Blob with all three child sections below it; repeated OptionalCommand entries use the
  // "(#2)" suffix.
  StoredNode tp = ifd.Section("TP_Blob", {{"CCPVersion", "0x201"},
                                          {"BlobVersion", "0x202"},
                                          {"CANMessIDMaster", "0x7E8"},
                                          {"CANMessIDSlave", "0x7EA"},
                                          {"CCPStationAddress", "0x1"},
                                          {"ByteOrder", "2"},
                                          {"Baudrate", "500000"},
                                          {"SamplePoint", "66"},
                                          {"SampleRate", "3"},
                                          {"BTLCycles", "16"},
                                          {"SJWParameter", "2"},
                                          {"SyncEdge", "DUAL"},
                                          {"DAQMode", "ALTERNATING"},
                                          {"BytesOnly", "BYTES_ONLY"},
                                          {"ResumeSupported", "RESUME_SUPPORTED"},
                                          {"StoreSupported", "STORE_SUPPORTED"},
                                          {"Consistency", "DAQ"},
                                          {"AddressExtension", "ODT"},
                                          {"OptionalCommand", "0x05"},
                                          {"OptionalCommand(#2)", "0x22"}});
  tp.Section("CAN_PARAM", {{"QuartzFreqECU", "16000"}, {"Btr0", "0x43"}, {"Btr1", "0x2F"}});
  tp.Section("CHECKSUM_PARAM", {{"CalculationProcedure", "0x9001"},
                                {"MaxBlockLength", "0x40"},
                                {"ChecksumCalculation", "BIT_OR_WITH_OPT_PAGE"}});
  tp.Section("DEFINED_PAGES", {{"MemPageNo", "1"},
                               {"MemPageName", "Working"},
                               {"MemPageAddrExt", "0"},
                               {"MemPageBaseAddr", "0x40000"},
                               {"MemPageLen", "118336"},
                               {"RAM", "RAM"},
                               {"ROM", "ROM"},
                               {"Flash", "FLASH"},
                               {"EEPROM", "EEPROM"},
                               {"RAMInitByECU", "RAM_INIT_BY_ECU"},
                               {"RAMInitByTool", "RAM_INIT_BY_TOOL"},
                               {"AutoFlashBack", "AUTO_FLASH_BACK"},
                               {"FlashBack", "FLASH_BACK"},
                               {"Default", "DEFAULT"}});
  // A repeated section, stored by the same "(#n)" suffix as repeated properties, without the flag
  // properties.
  tp.Section("DEFINED_PAGES(#2)", {{"MemPageNo", "2"},
                                   {"MemPageName", "Reference"},
                                   {"MemPageAddrExt", "1"},
                                   {"MemPageBaseAddr", "0x440000"},
                                   {"MemPageLen", "256"}});
  ifd.Section("ADDRESS_MAPPING",
              {{"SourceAddress", "0x1000"}, {"DestinationAddress", "0x9000"}, {"Length", "0x200"}});
}

// What a direct parse of `text` gives, with the descriptor of its owner.
std::string Expected(const char* text, const char* block, int times = 1) {
  // A model filled by direct parse, the reference the reader's result must equal.
  QVCIFDataCCP model;
  // The block is the owner's descriptor: "ADDRESS_MAPPING" for a segment and empty for a module,
  // as the tests below pass it.
  model.SetIFDataDescriptor("ASAP1B_CCP", block);
  // Parsing `times` times mirrors that many reads; each parse must succeed, else its parse error
  // is printed.
  for (int i = 0; i < times; ++i) EXPECT_EQ(model.Parse_IF_DATA(text), 0) << model.GetParseError();
  return Dump(model);
}

// The reader is created on the first Read only, so one reader can be read several times.
class CcpRoads : public ::testing::Test {
 protected:
  long Read(qvddapi::DDHandle handle) {
    if (!created_) {
      EXPECT_EQ(reader_.Create(), 0);
      created_ = true;
    }
    return reader_.ReadParameters(StoredDictionary::View(handle).Get());
  }
  StoredDictionary dd_;
  QVCIFDataCCPAccess reader_;
  bool created_ = false;
};

TEST_F(CcpRoads, StructuredSegmentGivesTheModelOfItsText) {
  StoreAllSections(dd_.Structured(dd_.segment, "ASAP1B_CCP"));
  EXPECT_EQ(Read(dd_.segment.GetHandle()), 0);
  // A full and well-formed tree gives no report.
  EXPECT_EQ(Dump(reader_), Expected(kCcpAllSections, "ADDRESS_MAPPING"));
  EXPECT_TRUE(reader_.GetReports().empty());
}

TEST_F(CcpRoads, StructuredModuleGivesTheModelOfItsText) {
  StoreAllSections(dd_.Structured(dd_.module, "ASAP1B_CCP"));
  EXPECT_EQ(Read(dd_.module.GetHandle()), 0);
  // The module road is compared with an empty descriptor, unlike the segment road.
  EXPECT_EQ(Dump(reader_), Expected(kCcpAllSections, ""));
}

TEST_F(CcpRoads, TextOfModuleAndSegmentIsParsedWithTheOwnersDescriptor) {
  dd_.WithText(dd_.module, "ASAP1B_CCP", kCcpAllSections);
  dd_.WithText(dd_.segment, "ASAP1B_CCP", kCcpAllSections);
  EXPECT_EQ(Read(dd_.module.GetHandle()), 0);
  EXPECT_EQ(Dump(reader_), Expected(kCcpAllSections, ""));
  // A second reader, because reader_ already holds the module's model and a further read would add
  // to it.
  QVCIFDataCCPAccess segment_reader;
  (void)segment_reader.Create();
  EXPECT_EQ(segment_reader.ReadParameters(StoredDictionary::View(dd_.segment.GetHandle()).Get()),
            0);
  EXPECT_EQ(Dump(segment_reader), Expected(kCcpAllSections, "ADDRESS_MAPPING"));
}

// A second read adds its lists and replaces what the model holds once, on
// both roads alike.
TEST_F(CcpRoads, SecondReadAddsOnBothRoads) {
  StoreAllSections(dd_.Structured(dd_.segment, "ASAP1B_CCP"));
  EXPECT_EQ(Read(dd_.segment.GetHandle()), 0);
  EXPECT_EQ(Read(dd_.segment.GetHandle()), 0);
  // Two sources stored, read twice: 2 + 2 = 4.
  EXPECT_EQ(reader_.GetNumberOfSources(), 4);
  EXPECT_EQ(Dump(reader_), Expected(kCcpAllSections, "ADDRESS_MAPPING", 2));

  dd_.WithText(dd_.module, "ASAP1B_CCP", kCcpAllSections);
  QVCIFDataCCPAccess text_reader;
  (void)text_reader.Create();
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(text_reader.ReadParameters(StoredDictionary::View(dd_.module.GetHandle()).Get()), 0);
  // The text road read twice must equal two direct parses, as the stored road does above.
  EXPECT_EQ(Dump(text_reader), Expected(kCcpAllSections, "", 2));
}

TEST_F(CcpRoads, TextThatDoesNotParseReports100AndChangesNothing) {
  // The RASTER is never closed, so the text does not parse.
  dd_.WithText(dd_.module, "ASAP1B_CCP", "/begin IF_DATA ASAP1B_CCP /begin RASTER /end IF_DATA");
  const long status = Read(dd_.module.GetHandle());
  ASSERT_EQ(reader_.GetReports().size(), 1u);
  const QvErrReport& report = reader_.GetReports()[0];
  EXPECT_EQ(report.number, 100);
  EXPECT_EQ(report.text1, L"ASAP1B_CCP");
  EXPECT_FALSE(report.has_text2);
  EXPECT_EQ(status, report.status);
  EXPECT_LT(status, 0);
  // A text that fails to parse adds no raster to the model.
  EXPECT_EQ(reader_.GetNumberOfRasters(), 0);
}

}  // namespace
