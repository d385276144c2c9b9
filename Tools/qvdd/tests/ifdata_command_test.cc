// qvdd ifdata, end to end, on a dictionary that the test makes with the
// dictionary library (a module whose ASAP1B_CCP carries its text, a memory
// segment with structured ASAP1B_CCP, one without, and a variable), and the
// CCP IF_DATA of an A2L file imported through the host, read back.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "command_runner.h"
#include "ifdata/ifdata_dump.h"
#include "ifdataaccess/ifdata_ccp_access.h"
#include "qvddapi/qvddapi.h"
#include "qvddapi/qvddhost.h"
#include "qvddapi/qvddview.h"

namespace qvdd_test {
namespace {

using nlohmann::json;
using namespace qvddapi;

constexpr char kText[] =
    "/begin IF_DATA ASAP1B_CCP /begin RASTER \"10 ms\" \"R10\" 1 3 10 /end RASTER "
    "/begin SEED_KEY \"c.dll\" \"d.dll\" \"p.dll\" /end SEED_KEY /end IF_DATA";

class Section : public QVCDDObject {
 public:
  using QVCDDObject::QVCDDObject;
  Section Add(const char* name) {
    DDStatus status = DD_OK;
    return Section(CreateChild("AddSection", nullptr, DDKind::UserData, name, &status, 0));
  }
};

std::string Expected(const char* text, const char* block) {
  QVCIFDataCCP model;
  model.SetIFDataDescriptor("ASAP1B_CCP", block);
  EXPECT_EQ(model.Parse_IF_DATA(text), 0);
  std::string dump;
  EXPECT_EQ(QVDumpIFData(model, dump), 0);
  return dump;
}

class IfDataCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(QvDDNew(), DD_OK);
    QVCDDDataDict root(kDDRootHandle);
    DDStatus st = DD_OK;
    QVCDDModule module = root.AddSubsystemObject("ENGINE", &st, 0).AddModule("Module", &st, 0);
    (void)module.GetVariables().AddVariableObject("v", &st, 0);
    QVCDDIFData text = module.AddIF_DATA(&st);
    ASSERT_EQ(text.SetContentType("ASAP1B_CCP") | text.SetDescription(kText), DD_OK);
    QVCDDBuild build = root.AddApplication("app", &st, 0).AddBuild("ENGINE", &st, 0);
    QVCDDIFData structured = build.AddMemorySegment("seg", &st, 0).AddIF_DATA(&st);
    ASSERT_EQ(structured.SetContentType("ASAP1B_CCP"), DD_OK);
    Section mapping = Section(structured.GetHandle()).Add("ADDRESS_MAPPING");
    ASSERT_EQ(mapping.WriteString2DDK("SourceAddress", "0x1000") |
                  mapping.WriteString2DDK("DestinationAddress", "ULONG 0x9000") |
                  mapping.WriteString2DDK("Length", "0x200"),
              DD_OK);
    (void)build.AddMemorySegment("empty", &st, 0);
    ASSERT_EQ(st, DD_OK);
    ASSERT_EQ(QvDDSave(dictionary().c_str()), DD_OK);
    QvDDClose();
  }
  std::string dictionary() const { return folder_.File("d.qvdd"); }
  CommandResult Run(std::vector<std::string> args) {
    args.push_back("--dd");
    args.push_back(dictionary());
    return RunQvdd(args, folder_.path());
  }
  ScratchFolder folder_;
};

TEST_F(IfDataCommand, PrintsTheModelOfAModuleAndOfASegment) {
  const CommandResult module = Run({"ifdata", "Subsystems/ENGINE/Module"});
  EXPECT_EQ(module.exit_code, 0) << module.err;
  EXPECT_EQ(module.out, Expected(kText, ""));

  const CommandResult segment = Run({"ifdata", "app/ENGINE/seg", "--json"});
  EXPECT_EQ(segment.exit_code, 0) << segment.err;
  const json j = json::parse(segment.out);
  EXPECT_EQ(j["path"], "app/ENGINE/seg");
  EXPECT_EQ(j["ifdata"], "ASAP1B_CCP");
  EXPECT_EQ(j["result"], 0);
  EXPECT_TRUE(j["error"].is_null());
  EXPECT_TRUE(j["reports"].empty());
  EXPECT_EQ(j["model"], Expected("ADDRESS_MAPPING 0x1000 0x9000 0x200", "ADDRESS_MAPPING"));
}

TEST_F(IfDataCommand, ObjectsWithoutCcpFailWithTheReason) {
  const CommandResult empty = Run({"ifdata", "app/ENGINE/empty"});
  EXPECT_EQ(empty.exit_code, 1);
  EXPECT_NE(empty.err.find("holds no ASAP1B_CCP IF_DATA"), std::string::npos) << empty.err;

  const CommandResult variable = Run({"ifdata", "Subsystems/ENGINE/Module/Variables/v", "--json"});
  EXPECT_EQ(variable.exit_code, 1);
  const json j = json::parse(variable.out);
  EXPECT_EQ(j["result"], -1);
  ASSERT_EQ(j["reports"].size(), 1u);
  EXPECT_EQ(j["reports"][0]["number"], 199);
  EXPECT_EQ(j["reports"][0]["text2"], ".(Details: Invalid pointer for '->IF_DATA')");
  EXPECT_TRUE(j["model"].is_null());

  EXPECT_EQ(Run({"ifdata", "Subsystems/ENGINE/Missing"}).exit_code, 1);
  const CommandResult nux = Run({"ifdata", "Subsystems/ENGINE/Module", "--nux", "1"});
  EXPECT_EQ(nux.exit_code, 1);
  EXPECT_NE(nux.err.find("no NUX reader"), std::string::npos) << nux.err;
}

// Module and memory-segment ASAP1B_CCP of an A2L file.
constexpr char kModuleCcp[] = R"(/begin IF_DATA ASAP1B_CCP
      /begin SOURCE "Fast 10 ms" 4 1
        DISPLAY_IDENTIFIER fast
        /begin QP_BLOB 1 LENGTH 8 CAN_ID_FIXED 0x310 RASTER 1 RASTER 2 FIRST_PID 0 /end QP_BLOB
      /end SOURCE
      /begin SOURCE "Slow" 5 10 /end SOURCE
      /begin RASTER "Fast 10 ms" "10ms" 1 4 1 EXCLUSIVE 2 /end RASTER
      /begin EVENT_GROUP "Crank" "CRK" RASTER 1 /end EVENT_GROUP
      /begin SEED_KEY "seedcal.dll" "seeddaq.dll" "" /end SEED_KEY
      /begin CHECKSUM "checksum.dll" /end CHECKSUM
      /begin TP_BLOB 0x201 0x204 0x700 0x701 0x0001 1
        /begin CAN_PARAM 16 0x41 0x1C /end CAN_PARAM
        BAUDRATE 500000 SYNC_EDGE DUAL DAQ_MODE BURST CONSISTENCY DAQ ADDRESS_EXTENSION ODT
        BYTES_ONLY
        /begin CHECKSUM_PARAM 0x8003 0xFFFFFFFF CHECKSUM_CALCULATION ACTIVE_PAGE /end CHECKSUM_PARAM
        /begin DEFINED_PAGES 1 "Reference page" 0 0x80010000 0x1000 ROM /end DEFINED_PAGES
        /begin DEFINED_PAGES 2 "Working page" 0 0xD0001000 0x1000 RAM RAM_INIT_BY_ECU DEFAULT
        /end DEFINED_PAGES
        OPTIONAL_CMD 0x11 OPTIONAL_CMD 0x12
      /end TP_BLOB
    /end IF_DATA)";
constexpr char kSegmentCcp[] = R"(/begin IF_DATA ASAP1B_CCP
          ADDR_MAPPING 0x80010000 0xD0001000 0x1000
        /end IF_DATA)";

std::string CcpA2l() {
  return std::string(R"(ASAP2_VERSION 1 71
/begin PROJECT P ""
  /begin MODULE ENGINE ""
    /begin MOD_PAR ""
      /begin MEMORY_SEGMENT Calibration ""
        DATA FLASH INTERN 0x80010000 0x1000 -1 -1 -1 -1 -1
        )") +
         kSegmentCcp + R"(
      /end MEMORY_SEGMENT
    /end MOD_PAR
    )" + kModuleCcp +
         R"(
  /end MODULE
/end PROJECT
)";
}

// The model the reader makes of `object` in the dictionary open now.
std::string ReadBack(DDHandle object) {
  QVCIFDataCCPAccess reader;
  (void)reader.Create();
  QvComPtr<IUnknown> view;
  EXPECT_EQ(QvDDGetVarDescObject(object, view.Put()), DD_OK);
  EXPECT_EQ(reader.ReadParameters(view.Get()), 0);
  EXPECT_TRUE(reader.GetReports().empty());
  std::string dump;
  EXPECT_EQ(QVDumpIFData(reader, dump), 0);
  return dump;
}

// The IF_DATA object of content type ASAP1B_CCP below `owner`.
QVCDDObject CcpObject(const QVCDDObject& owner) {
  for (std::uint32_t i = 0; i < owner.GetNumOfChildren(); ++i) {
    QVCDDObject child = owner.GetChildbyIdx(i);
    char* type = nullptr;
    if (child.GetKind() == DDKind::IFData &&
        child.ReadStringFromDDK("ContentType", &type) == DD_OK) {
      const bool ccp = std::string(type) == "ASAP1B_CCP";
      DDAPIHeapFree(type);
      if (ccp) return child;
    }
  }
  return QVCDDObject();
}

// Imports CcpA2l() through the host into `folder`/datadict.qvdd.
void ImportCcpA2l(const ScratchFolder& folder) {
  WriteFile(folder.File("ccp.a2l"), CcpA2l());
  const CommandResult import = RunQvdd({"import", "ccp.a2l"}, folder.path());
  ASSERT_EQ(import.exit_code, 0) << import.out << import.err;
}

// The imported module's ASAP1B_CCP reads back through the text the import
// stored, in the host and in a driver's process, into the model of a direct
// parse of its block.
TEST(IfDataImported, ModuleCcpReadsBackThroughItsText) {
  if (!BuiltLibrary("liba2limport.so")) GTEST_SKIP() << "liba2limport.so is not built";
  ScratchFolder folder;
  ASSERT_NO_FATAL_FAILURE(ImportCcpA2l(folder));
  const CommandResult shown = RunQvdd({"ifdata", "Subsystems/ENGINE/Module"}, folder.path());
  EXPECT_EQ(shown.exit_code, 0) << shown.err;
  EXPECT_EQ(shown.out, Expected(kModuleCcp, ""));

  ASSERT_EQ(QvDDOpen(folder.File("datadict.qvdd").c_str()), DD_OK);
  QVCDDObject module = QVCDDObject(kDDRootHandle).GetChildByPath("Subsystems/ENGINE/Module", 0);
  ASSERT_TRUE(module.IsValid());
  EXPECT_EQ(ReadBack(module.GetHandle()), Expected(kModuleCcp, ""));
  QvDDClose();
}

// Read back through the sections the import wrote (the module's once its
// text is gone), and through a text given to the segment, both give the model
// of a direct parse of the block.
TEST(IfDataImported, ModuleAndSegmentCcpReadBackThroughTheirSections) {
  if (!BuiltLibrary("liba2limport.so")) GTEST_SKIP() << "liba2limport.so is not built";
  ScratchFolder folder;
  ASSERT_NO_FATAL_FAILURE(ImportCcpA2l(folder));
  const CommandResult shown = RunQvdd({"ifdata", "ccp.a2l/ENGINE/Calibration"}, folder.path());
  EXPECT_EQ(shown.exit_code, 0) << shown.err;
  EXPECT_EQ(shown.out, Expected(kSegmentCcp, "ADDRESS_MAPPING"));

  ASSERT_EQ(QvDDOpen(folder.File("datadict.qvdd").c_str()), DD_OK);
  const QVCDDObject root(kDDRootHandle);
  QVCDDObject module = root.GetChildByPath("Subsystems/ENGINE/Module", 0);
  QVCDDObject segment = root.GetChildByPath("ccp.a2l/ENGINE/Calibration", 0);
  ASSERT_TRUE(module.IsValid() && segment.IsValid());
  QVCDDObject module_ccp = CcpObject(module), segment_ccp = CcpObject(segment);
  ASSERT_TRUE(module_ccp.IsValid() && segment_ccp.IsValid());
  ASSERT_EQ(module_ccp.DeleteProperty("Description"), DD_OK);
  EXPECT_EQ(ReadBack(module.GetHandle()), Expected(kModuleCcp, ""));
  EXPECT_EQ(ReadBack(segment.GetHandle()), Expected(kSegmentCcp, "ADDRESS_MAPPING"));
  ASSERT_EQ(segment_ccp.WriteString2DDK("Description", kSegmentCcp), DD_OK);
  EXPECT_EQ(ReadBack(segment.GetHandle()), Expected(kSegmentCcp, "ADDRESS_MAPPING"));
  QvDDClose();
}

}  // namespace
}  // namespace qvdd_test
