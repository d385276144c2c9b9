// QVCIFDataParser::WriteCpp2DD: the stored form of docs/ifdata-stored-form.md,
// read back with the test reader into a model with the same dump; the content
// type from the model's class; targets; a failed write at any step leaves
// nothing behind; the error texts.
#include <gtest/gtest.h>

#include <string>

#include "ifdata/ifdata_ccp.h"
#include "ifdata/ifdata_nux.h"
#include "ifdata/ifdata_parser.h"
#include "model_dump.h"
#include "nux_sample.h"
#include "qvddapi/qvddapi.h"
#include "qvddapi/qvddfault.h"
#include "qvddapi/qvddhost.h"
#include "stored_form_reader.h"

using namespace qvddapi;

namespace {

// The CCP sample repeats sources, rasters, pages, optional commands, EXCLUSIVE entries and address
// mappings, so the stored names get their "(#2)" repeat suffix. It sets some flags, such as
// BYTES_ONLY, and leaves others, such as RESUME, unset. The second source's unit 7 is one the
// readers cannot map back.
const char kCcp[] = R"(/begin IF_DATA ASAP1B_CCP
  /begin SOURCE "10 ms" 3 10
    DISPLAY_IDENTIFIER "T10"
    /begin QP_BLOB 7
      LENGTH 12 CAN_ID_VARIABLE CAN_ID_FIXED 0x7EB RASTER 1 RASTER 2
      EXCLUSIVE -3 EXCLUSIVE 4 REDUCTION_ALLOWED FIRST_PID 0xF0
    /end QP_BLOB
  /end SOURCE
  /begin SOURCE "10 s" 7 1 /end SOURCE
  /begin RASTER "Cyl 1" "CYL1" 1 103 1 EXCLUSIVE 2 EXCLUSIVE 3 /end RASTER
  /begin RASTER "10 ms" "T10" 2 3 10 /end RASTER
  /begin EVENT_GROUP "Crank" "CRANK" RASTER 1 RASTER 2 /end EVENT_GROUP
  /begin SEED_KEY "cal.dll" "daq.dll" "pgm.dll" /end SEED_KEY
  /begin CHECKSUM "sum.dll" /end CHECKSUM
  /begin TP_BLOB 0x201 0x202 0x7E8 0x7EA 0x1 2
    /begin CAN_PARAM 16000 0x43 0x2F /end CAN_PARAM
    BAUDRATE 500000 SAMPLE_POINT 66 SAMPLE_RATE 3 BTL_CYCLES 16 SJW 2
    SYNC_EDGE DUAL DAQ_MODE ALTERNATING BYTES_ONLY STORE_SUPPORTED
    CONSISTENCY DAQ ADDRESS_EXTENSION ODT
    /begin CHECKSUM_PARAM 0x9001 0x40 CHECKSUM_CALCULATION ACTIVE_PAGE /end CHECKSUM_PARAM
    /begin DEFINED_PAGES 1 "Working" 0 0x40000 0x1CE40 RAM FLASH RAM_INIT_BY_TOOL DEFAULT
    /end DEFINED_PAGES
    /begin DEFINED_PAGES 2 "Reference" 1 0x440000 0x100 ROM /end DEFINED_PAGES
    OPTIONAL_CMD 0x05 OPTIONAL_CMD 0x22
  /end TP_BLOB
  ADDRESS_MAPPING 0x1000 0x9000 0x200
  ADDRESS_MAPPING 0x2000 0xA000 0x10
/end IF_DATA)";

using nuxtest::kPlo;

// A small device-0 VRA sample. The NUX test writes it under the memory segment, so that target
// kind is exercised next to the module.
const char kVra[] = R"(/begin IF_DATA NUX_VRA1
  /begin SOURCE "Fast" 0 1 /end SOURCE
  /begin TP_BLOB 0x1 0x2 0x3 0x4 "VRA" "T" "C" "E" "D" 1
    /begin QUORVEL_SERVICES 0x10 0x20 0x30 2 1 1 1 1 0 3 /end QUORVEL_SERVICES
    /begin VARIABLE_NUX_CONFIG_DATA 0x1 /end VARIABLE_NUX_CONFIG_DATA
  /end TP_BLOB
/end IF_DATA)";

// Each test gets a fresh data dictionary holding the two write targets: a module under a subsystem
// and a memory segment under an application build.
class WriteStoredForm : public ::testing::Test {
 protected:
  // A fatal ASSERT here makes gtest skip the test body, so no test runs against a half-built
  // dictionary.
  void SetUp() override {
    QvDDNew();
    DDStatus st = DD_OK;
    QVCDDDataDict root(kDDRootHandle);
    QVCDDSubsystem subsystem = root.AddSubsystemObject("sub", &st, 0);
    ASSERT_EQ(st, DD_OK);
    module_ = subsystem.AddModule("Module", &st, 0);
    ASSERT_EQ(st, DD_OK);
    QVCDDApplication application = root.AddApplication("app", &st, 0);
    QVCDDBuild build("build", application.GetHandle(), &st, 0);
    segment_ = build.AddMemorySegment("seg", &st, 0);
    ASSERT_EQ(st, DD_OK);
  }
  // Clearing the injected faults after every test keeps an armed fault from reaching the next
  // test.
  void TearDown() override { QvDDFaultClear(); }

  // The result can be invalid when no such child exists; tests check this with IsValid rather than
  // reading from it.
  QVCDDObject Child(const QVCDDObject& parent, const char* name) {
    return parent.GetChildByPath(name, 1);
  }
  // The text is copied before the API's buffer is freed. A failed read becomes "<absent>", so a
  // missing property compares like any other value.
  std::string Prop(const QVCDDObject& object, const char* name) {
    char* value = nullptr;
    if (object.ReadStringFromDDK(name, &value) != DD_OK) return "<absent>";
    std::string text = value;
    DDAPIHeapFree(value);
    return text;
  }

  QVCDDModule module_;
  QVCDDMemorySegment segment_;
};

// Parses the sample, writes it under the module, spot-checks the stored names the readers rely on,
// then reads the stored form back and compares dumps.
TEST_F(WriteStoredForm, CcpReadsBackToTheSameModel) {
  QVCIFDataCCP model;
  ASSERT_EQ(model.Parse_IF_DATA(kCcp), 0) << model.GetParseError();
  QVCIFDataParser parser;
  DDHandle h = kDDNoHandle;
  ASSERT_EQ(parser.WriteCpp2DD(&model, module_.GetHandle(), QVObjectKindModule, &h), 0)
      << parser.GetError();
  // A successful write leaves the error text empty.
  EXPECT_STREQ(parser.GetError(), "");
  QVCDDIFData if_data(h);
  EXPECT_EQ(Prop(if_data, "ContentType"), "ASAP1B_CCP");
  EXPECT_EQ(if_data.GetParent().GetHandle(), module_.GetHandle());

  // The names and texts the readers look for.
  QVCDDObject tp = Child(if_data, "TP_Blob");
  EXPECT_EQ(tp.GetKind(), DDKind::IFDataSection);
  EXPECT_EQ(Prop(tp, "CCPVersion"), "0x201");
  EXPECT_EQ(Prop(tp, "ByteOrder"), "2");
  EXPECT_EQ(Prop(tp, "SyncEdge"), "DUAL");
  EXPECT_EQ(Prop(tp, "BytesOnly"), "BYTES_ONLY");
  EXPECT_EQ(Prop(tp, "ResumeSupported"), "<absent>");  // flags only when set
  EXPECT_EQ(Prop(tp, "OptionalCommand(#2)"), "0x22");
  // Repeated subsections are separate children named with the same suffix; the second
  // DEFINED_PAGES keeps the sample's hexadecimal base address as text.
  EXPECT_EQ(Prop(Child(tp, "DEFINED_PAGES(#2)"), "MemPageBaseAddr"), "0x440000");
  EXPECT_EQ(Prop(Child(if_data, "RASTER(#2)"), "Name"), "10 ms");
  EXPECT_EQ(Prop(Child(if_data, "ADDRESS_MAPPING(#2)"), "Length"), "0x10");
  QVCDDObject source = Child(if_data, "SOURCE");
  EXPECT_EQ(source.GetKind(), DDKind::SourceBlob);
  // Rate and ScalingUnit are numeric scalars, not texts; the first source "10 ms" 3 10 stores rate
  // 10.0 and unit code -3.
  double rate = 0;
  std::int32_t code = 0;
  EXPECT_EQ(source.ReadDoubleScalarFromDDK("Rate", &rate), DD_OK);
  EXPECT_EQ(rate, 10.0);
  EXPECT_EQ(source.ReadInt32ScalarFromDDK("ScalingUnit", &code), DD_OK);
  EXPECT_EQ(code, -3);  // the readers map -3 to unit 3
  EXPECT_EQ(Prop(Child(source, "QP_BLOB"), "Raster(#2)"), "2");
  // For this model the stored form has no Blob child and no Description property.
  EXPECT_EQ(Child(if_data, "Blob").IsValid(), false);
  EXPECT_EQ(Prop(if_data, "Description"), "<absent>");

  QVCIFDataCCP read;
  ASSERT_EQ(qvifdata_test::ReadStoredCcp(h, read), 0);
  // The second source's unit 7 has no code of the readers' map: it reads back as 1000.
  QVCIFDataCCP expected = model;
  expected.FreeAllocatedMembers();
  std::string text = kCcp;
  text.replace(text.find("\"10 s\" 7"), 8, "\"10 s\" 1000");
  ASSERT_EQ(expected.Parse_IF_DATA(text.c_str()), 0);
  EXPECT_EQ(Dump(read), Dump(expected));
}

TEST_F(WriteStoredForm, NuxDevicesReadBackToTheSameModel) {
  QVCIFDataPLO plo;
  // Both device classes are written and read back. PLO goes under the module and VRA under the
  // segment, checking that each content type follows its class.
  ASSERT_EQ(plo.Parse_IF_DATA(nullptr, kPlo), 0) << plo.GetParseError();
  QVCIFDataVRA vra;
  ASSERT_EQ(vra.Parse_IF_DATA(nullptr, kVra), 0) << vra.GetParseError();
  QVCIFDataParser parser;
  DDHandle h_plo = kDDNoHandle, h_vra = kDDNoHandle;
  ASSERT_EQ(parser.WriteCpp2DD(&plo, module_.GetHandle(), QVObjectKindModule, &h_plo), 0);
  ASSERT_EQ(parser.WriteCpp2DD(&vra, segment_.GetHandle(), QVObjectKindMemorySegment, &h_vra), 0);
  EXPECT_EQ(Prop(QVCDDObject(h_plo), "ContentType"), "NUX_PLO1");
  EXPECT_EQ(Prop(QVCDDObject(h_vra), "ContentType"), "NUX_VRA1");
  EXPECT_EQ(QVCDDObject(h_vra).GetParent().GetHandle(), segment_.GetHandle());
  QVCDDObject tp = Child(QVCDDObject(h_plo), "TP_Blob");
  // The config list is stored as one text: the keyword followed by every value.
  EXPECT_EQ(Prop(Child(tp, "VARIABLE_NUX_CONFIG_DATA"), "VariableNUXConfigList"),
            "VARIABLE_NUX_CONFIG_LIST 0x1 0x2 0xFFFFFFFF");
  // A2ML structures are stored as child sections with the "(A2ML_STRUCT)" suffix.
  EXPECT_TRUE(Child(tp, "CODE_CHK(A2ML_STRUCT)").IsValid());
  EXPECT_TRUE(Child(tp, "INTERNAL_DAQ_INFO(A2ML_STRUCT)").IsValid());
  // Device-1 values are not written for device 0.
  QVCDDObject vra_tp = Child(QVCDDObject(h_vra), "TP_Blob");
  EXPECT_EQ(Prop(Child(vra_tp, "QUORVEL_SERVICES"), "NumberOfBitsPerSubInterrupt"), "<absent>");
  EXPECT_EQ(Prop(Child(QVCDDObject(h_vra), "SOURCE"), "TriggerType"), "<absent>");

  QVCIFDataPLO plo_read;
  ASSERT_EQ(qvifdata_test::ReadStoredNux(h_plo, plo_read), 0);
  EXPECT_EQ(Dump(plo_read), Dump(plo));
  QVCIFDataVRA vra_read;
  ASSERT_EQ(qvifdata_test::ReadStoredNux(h_vra, vra_read), 0);
  EXPECT_EQ(Dump(vra_read), Dump(vra));
}

// The content type is the class's: a descriptor naming another IF_DATA changes nothing.
TEST_F(WriteStoredForm, ContentTypeComesFromTheModelsClass) {
  QVCIFDataCCP model;
  // Only the descriptor changes; the model stays empty.
  model.SetIFDataDescriptor("XCP", "ADDRESS_MAPPING");
  QVCIFDataParser parser;
  DDHandle h = kDDNoHandle;
  ASSERT_EQ(parser.WriteCpp2DD(&model, segment_.GetHandle(), QVObjectKindMemorySegment, &h), 0);
  EXPECT_EQ(Prop(QVCDDObject(h), "ContentType"), "ASAP1B_CCP");
  EXPECT_EQ(QVCDDObject(h).GetNumOfChildren(), 0u);  // an empty model has no sections
}

// Every bad argument must return its own code, set a non-empty error, and add no child to either
// target.
TEST_F(WriteStoredForm, RefusesWhatItCannotWrite) {
  QVCIFDataCCP ccp;
  QVDDCIFDataNUXBase no_device;
  QVCIFDataParser parser;
  const std::uint32_t before = module_.GetNumOfChildren();
  const struct {
    const QVCIFDataBase* model;
    DDHandle handle;
    int kind;
    int result;
  } kCases[] = {
      {nullptr, module_.GetHandle(), 0, QVIFDataNullArgument},
      {&no_device, module_.GetHandle(), 0, QVIFDataWrongIFData},
      {&ccp, module_.GetHandle(), 2, QVIFDataWrongTarget},
      {&ccp, segment_.GetHandle(), 0, QVIFDataWrongTarget},  // a segment is no module
      {&ccp, module_.GetHandle(), 1, QVIFDataWrongTarget},
      {&ccp, kDDNoHandle, 0, QVIFDataWrongTarget},
  };
  // No output handle is passed here, so only the return code and the targets show the outcome.
  for (const auto& c : kCases) {
    EXPECT_EQ(parser.WriteCpp2DD(c.model, c.handle, static_cast<QVTEnumObjectKind>(c.kind)),
              c.result);
    EXPECT_STRNE(parser.GetError(), "");
  }
  EXPECT_EQ(module_.GetNumOfChildren(), before);
  EXPECT_EQ(segment_.GetNumOfChildren(), 0u);
}

// Every creation and every property write may fail: the write then returns
// non-zero, names the failed item, and leaves the module as it was.
TEST_F(WriteStoredForm, AFailedWriteAtAnyStepLeavesNothing) {
  // For each operation, the fault is injected into its 1st, 2nd, … call. The loop ends with the
  // first run in which the fault never fires: if an operation is called k times, runs 1 to k must
  // fail and run k+1 must succeed.
  QVCIFDataCCP model;
  ASSERT_EQ(model.Parse_IF_DATA(kCcp), 0);
  const std::uint32_t before = module_.GetNumOfChildren();
  QVCIFDataParser parser;
  for (const char* op : {"AddIF_DATA", "AddSection", "AddSourceBlob", "SetRate", "SetScalingUnit",
                         "WriteString2DDK"}) {
    SCOPED_TRACE(op);
    int failures = 0;
    for (int nth = 1;; ++nth) {
      // The fault is armed before every write and cleared right after it, so each run fails at
      // most at the nth call of one operation.
      QvDDFaultInject(op, nth, DD_ERR_OUT_OF_MEMORY);
      const int result = parser.WriteCpp2DD(&model, module_.GetHandle(), QVObjectKindModule);
      // Firing is read before QvDDFaultClear. A run in which the fault never fired means nth is
      // past the operation's call count.
      const bool fired = QvDDFaultsFired() > 0;
      QvDDFaultClear();
      if (!fired) {
        ASSERT_EQ(result, 0);
        break;
      }
      ++failures;
      EXPECT_EQ(result, QVIFDataWriteFailed);
      EXPECT_NE(std::string(parser.GetError()).find("5005"), std::string::npos);
      // Stopping at the first leftover keeps later steps from being judged against a module that
      // already changed.
      ASSERT_EQ(module_.GetNumOfChildren(), before) << "step " << nth;
    }
    // An operation that is never called would prove nothing, so at least one injected failure is
    // required.
    EXPECT_GT(failures, 0);
    // Remove the successful write before the next operation.
    ASSERT_EQ(module_.GetChildbyIdx(module_.GetNumOfChildren() - 1).Delete(), DD_OK);
  }
}

TEST_F(WriteStoredForm, ErrorTextsFollowTheLanguage) {
  QVCIFDataCCP model;
  QVCIFDataParser parser;
  // The fault stays armed across both writes, so the second write fails too. Only the language of
  // its message differs.
  QvDDFaultInject("WriteString2DDK", 0, DD_ERR_OUT_OF_MEMORY);
  EXPECT_EQ(parser.WriteCpp2DD(&model, module_.GetHandle(), QVObjectKindModule),
            QVIFDataWriteFailed);
  EXPECT_NE(std::string(parser.GetError()).find("cannot be written"), std::string::npos)
      << parser.GetError();
  // With an empty model, the failing write named in the text is the ContentType property.
  EXPECT_NE(std::string(parser.GetError()).find("ContentType"), std::string::npos);
  // "ger" switches the error texts to German for later failures.
  parser.SetLanguage("ger");
  EXPECT_EQ(parser.WriteCpp2DD(&model, module_.GetHandle(), QVObjectKindModule),
            QVIFDataWriteFailed);
  EXPECT_NE(std::string(parser.GetError()).find("kann nicht geschrieben werden"), std::string::npos)
      << parser.GetError();
}

}  // namespace
