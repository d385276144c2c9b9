// qvdd ifdata, end to end, on a dictionary that the test makes with the
// dictionary library (a module whose ASAP1B_CCP carries its text, a memory
// segment with structured ASAP1B_CCP, one without, and a variable), and the
// CCP and NUX IF_DATA of A2L files imported through the host, read back.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "command_runner.h"
#include "ifdata/ifdata_dump.h"
#include "ifdataaccess/ifdata_ccp_access.h"
#include "ifdataaccess/ifdata_nux_access.h"
#include "qvddapi/qvddapi.h"
#include "qvddapi/qvddhost.h"
#include "qvddapi/qvddview.h"

namespace qvdd_test {
namespace {

using nlohmann::json;
using namespace qvddapi;

// The ASAP1B_CCP block that SetUp stores as the module IF_DATA's Description. The module test
// expects qvdd's plain output to equal Expected(kText, ""), which is a direct parse of this same
// text.
constexpr char kText[] =
    "/begin IF_DATA ASAP1B_CCP /begin RASTER \"10 ms\" \"R10\" 1 3 10 /end RASTER "
    "/begin SEED_KEY \"c.dll\" \"d.dll\" \"p.dll\" /end SEED_KEY /end IF_DATA";

// A QVCDDObject that can add child sections. The segment's structured ASAP1B_CCP is built by hand
// from these sections, each named like the block it stands for in the model.
class Section : public QVCDDObject {
 public:
  using QVCDDObject::QVCDDObject;
  // Creates a child of kind UserData named `name` through the "AddSection" creator and wraps its
  // handle. The status of the creation is not passed back to the caller.
  Section Add(const char* name) {
    DDStatus status = DD_OK;
    return Section(CreateChild("AddSection", nullptr, DDKind::UserData, name, &status, 0));
  }
};

// Gives the reference output. It parses `text` with a CCP model whose ASAP1B_CCP descriptor is
// `block`, then dumps the model with QVDumpIFData, so the result can be compared string for string
// with qvdd's output. An empty block is used for a module's whole IF_DATA text. "ADDRESS_MAPPING"
// is used for a segment's mapping. A parse or dump error fails the calling test, but the dump is
// still returned and compared.
std::string Expected(const char* text, const char* block) {
  QVCIFDataCCP model;
  model.SetIFDataDescriptor("ASAP1B_CCP", block);
  EXPECT_EQ(model.Parse_IF_DATA(text), 0);
  std::string dump;
  EXPECT_EQ(QVDumpIFData(model, dump), 0);
  return dump;
}

// Each test gets a dictionary file that is built, saved and closed in this process before any qvdd
// run. Every run therefore starts its own process and reads only what was saved.
class IfDataCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    // Starts an empty dictionary in this process. It stays open until the QvDDClose at the end of
    // SetUp.
    ASSERT_EQ(QvDDNew(), DD_OK);
    QVCDDDataDict root(kDDRootHandle);
    DDStatus st = DD_OK;
    // The Subsystem ENGINE with its module Module gives the path Subsystems/ENGINE/Module used by
    // the tests. Its variable `v` gives Subsystems/ENGINE/Module/Variables/v. `st` is passed to
    // every creation and asserted once after the last one.
    QVCDDModule module = root.AddSubsystemObject("ENGINE", &st, 0).AddModule("Module", &st, 0);
    (void)module.GetVariables().AddVariableObject("v", &st, 0);
    // The module's IF_DATA holds CCP as text only: a content type plus the whole block in its
    // Description.
    QVCDDIFData text = module.AddIF_DATA(&st);
    // The two statuses are combined so that one assertion covers both writes.
    ASSERT_EQ(text.SetContentType("ASAP1B_CCP") | text.SetDescription(kText), DD_OK);
    // The Application `app` with its build ENGINE is the parent of the segments reached as
    // app/ENGINE/seg and app/ENGINE/empty.
    QVCDDBuild build = root.AddApplication("app", &st, 0).AddBuild("ENGINE", &st, 0);
    // This IF_DATA gets a content type but no Description. qvdd has to build its model from the
    // sections below it.
    QVCDDIFData structured = build.AddMemorySegment("seg", &st, 0).AddIF_DATA(&st);
    ASSERT_EQ(structured.SetContentType("ASAP1B_CCP"), DD_OK);
    // Three string properties hold the mapping's source, destination and length. The destination
    // is written with a ULONG prefix, yet the test expects the model of the untyped text
    // "ADDRESS_MAPPING 0x1000 0x9000 0x200".
    Section mapping = Section(structured.GetHandle()).Add("ADDRESS_MAPPING");
    ASSERT_EQ(mapping.WriteString2DDK("SourceAddress", "0x1000") |
                  mapping.WriteString2DDK("DestinationAddress", "ULONG 0x9000") |
                  mapping.WriteString2DDK("Length", "0x200"),
              DD_OK);
    (void)build.AddMemorySegment("empty", &st, 0);
    // Checked only here, after all creations have written to the shared status.
    ASSERT_EQ(st, DD_OK);
    // Saved under the name that Run passes to every command with --dd.
    ASSERT_EQ(QvDDSave(dictionary().c_str()), DD_OK);
    // Closing here means the dictionary is no longer open in this process while the qvdd runs read
    // the saved file.
    QvDDClose();
  }
  // The dictionary file d.qvdd inside this test's scratch folder.
  std::string dictionary() const { return folder_.File("d.qvdd"); }
  // Appends --dd and the fixture's file after the command's own arguments. qvdd then runs with the
  // scratch folder as its working directory.
  CommandResult Run(std::vector<std::string> args) {
    args.push_back("--dd");
    args.push_back(dictionary());
    return RunQvdd(args, folder_.path());
  }
  // The folder that holds the dictionary and serves as the working directory of every run.
  ScratchFolder folder_;
};

// One IF_DATA is read from its text (the module), the other from its sections (the segment). Each
// must give the model of a direct parse.
TEST_F(IfDataCommand, PrintsTheModelOfAModuleAndOfASegment) {
  // With no --nux, the command reads ASAP1B_CCP. The plain output is just the model's dump.
  const CommandResult module = Run({"ifdata", "Subsystems/ENGINE/Module"});
  EXPECT_EQ(module.exit_code, 0) << module.err;
  EXPECT_EQ(module.out, Expected(kText, ""));

  // With --json, the document carries the object's path, the IF_DATA type, result 0, a null error,
  // an empty report list, and the model as the same dump string.
  const CommandResult segment = Run({"ifdata", "app/ENGINE/seg", "--json"});
  EXPECT_EQ(segment.exit_code, 0) << segment.err;
  const json j = json::parse(segment.out);
  EXPECT_EQ(j["path"], "app/ENGINE/seg");
  EXPECT_EQ(j["ifdata"], "ASAP1B_CCP");
  EXPECT_EQ(j["result"], 0);
  EXPECT_TRUE(j["error"].is_null());
  EXPECT_TRUE(j["reports"].empty());
  // The sections of SetUp must give the model of the text form parsed with the ADDRESS_MAPPING
  // descriptor: source 0x1000, destination 0x9000, length 0x200.
  EXPECT_EQ(j["model"], Expected("ADDRESS_MAPPING 0x1000 0x9000 0x200", "ADDRESS_MAPPING"));
}

// Each failure ends with exit code 1, unlike the usage error at the end, which exits with 2.
TEST_F(IfDataCommand, ObjectsWithoutCcpFailWithTheReason) {
  // The segment `empty` has no IF_DATA child at all. The command stops with that reason on stderr.
  const CommandResult empty = Run({"ifdata", "app/ENGINE/empty"});
  EXPECT_EQ(empty.exit_code, 1);
  EXPECT_NE(empty.err.find("holds no ASAP1B_CCP IF_DATA"), std::string::npos) << empty.err;

  // For a variable the reader itself fails: result -1, exactly one report (number 199 with a
  // pointer detail), and no model. The JSON document still goes to stdout.
  const CommandResult variable = Run({"ifdata", "Subsystems/ENGINE/Module/Variables/v", "--json"});
  EXPECT_EQ(variable.exit_code, 1);
  const json j = json::parse(variable.out);
  EXPECT_EQ(j["result"], -1);
  ASSERT_EQ(j["reports"].size(), 1u);
  EXPECT_EQ(j["reports"][0]["number"], 199);
  EXPECT_EQ(j["reports"][0]["text2"], ".(Details: Invalid pointer for '->IF_DATA')");
  EXPECT_TRUE(j["model"].is_null());

  // A path that names no object also exits with 1.
  EXPECT_EQ(Run({"ifdata", "Subsystems/ENGINE/Missing"}).exit_code, 1);
  // --nux 1 asks for NUX_PLO1, which the module lacks. stderr carries qvdd's own sentence and the
  // reader's report text, so both are checked.
  const CommandResult nux = Run({"ifdata", "Subsystems/ENGINE/Module", "--nux", "1"});
  EXPECT_EQ(nux.exit_code, 1);
  EXPECT_NE(nux.err.find("the Module's NUX_PLO1 IF_DATA cannot be read"), std::string::npos)
      << nux.err;
  EXPECT_NE(nux.err.find("The 'MODULE' contains no 'NUX_PLO1' IF_DATA"), std::string::npos)
      << nux.err;
  // Device 2 is refused as a usage error (exit code 2), not as a read failure.
  EXPECT_EQ(Run({"ifdata", "Subsystems/ENGINE/Module", "--nux", "2"}).exit_code, 2);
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
// The memory segment's ASAP1B_CCP inside the A2L. The tests compare its read-back with
// Expected(kSegmentCcp, "ADDRESS_MAPPING").
constexpr char kSegmentCcp[] = R"(/begin IF_DATA ASAP1B_CCP
          ADDR_MAPPING 0x80010000 0xD0001000 0x1000
        /end IF_DATA)";

// A minimal A2L with one module ENGINE. Its MEMORY_SEGMENT Calibration holds kSegmentCcp and the
// module holds kModuleCcp. After import the tests reach these as ccp.a2l/ENGINE/Calibration and
// Subsystems/ENGINE/Module.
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

// The model `reader` (a CCP or NUX reader) makes of `object` in the
// dictionary open now.
template <class Reader>
std::string ReadBack(DDHandle object, Reader&& reader) {
  (void)reader.Create();
  // Owns the COM view of the dictionary object. Put hands its slot to the out parameter of
  // QvDDGetVarDescObject.
  QvComPtr<IUnknown> view;
  EXPECT_EQ(QvDDGetVarDescObject(object, view.Put()), DD_OK);
  // The reader must return 0 and leave no reports. A failure here is reported, but the dump is
  // still returned for comparison.
  EXPECT_EQ(reader.ReadParameters(view.Get()), 0);
  EXPECT_TRUE(reader.GetReports().empty());
  std::string dump;
  // Dumped with the same function as Expected and ExpectedNux, so the strings compare directly.
  EXPECT_EQ(QVDumpIFData(reader, dump), 0);
  return dump;
}

// The IF_DATA object of content type ASAP1B_CCP below `owner`.
QVCDDObject CcpObject(const QVCDDObject& owner) {
  // Children are scanned by index, and the first IFData child whose ContentType is ASAP1B_CCP
  // wins.
  for (std::uint32_t i = 0; i < owner.GetNumOfChildren(); ++i) {
    QVCDDObject child = owner.GetChildbyIdx(i);
    // The string read from the dictionary is freed with DDAPIHeapFree before the match decides, so
    // it is released on both outcomes.
    char* type = nullptr;
    if (child.GetKind() == DDKind::IFData &&
        child.ReadStringFromDDK("ContentType", &type) == DD_OK) {
      const bool ccp = std::string(type) == "ASAP1B_CCP";
      DDAPIHeapFree(type);
      if (ccp) return child;
    }
  }
  // The default object stands for "none". Callers reject it through IsValid.
  return QVCDDObject();
}

// Imports CcpA2l() through the host into `folder`/datadict.qvdd.
void ImportCcpA2l(const ScratchFolder& folder) {
  // No --dd is given, so the import writes datadict.qvdd in the folder, and the tests open that
  // file afterwards. A failed ASSERT here only leaves this helper, which is why callers wrap it in
  // ASSERT_NO_FATAL_FAILURE.
  WriteFile(folder.File("ccp.a2l"), CcpA2l());
  const CommandResult import = RunQvdd({"import", "ccp.a2l"}, folder.path());
  ASSERT_EQ(import.exit_code, 0) << import.out << import.err;
}

// The imported module's ASAP1B_CCP reads back through the text the import
// stored, in the host and in a driver's process, into the model of a direct
// parse of its block.
TEST(IfDataImported, ModuleCcpReadsBackThroughItsText) {
  // The import needs the A2L plug-in. Without it the test is skipped rather than failed.
  if (!BuiltLibrary("liba2limport.so")) GTEST_SKIP() << "liba2limport.so is not built";
  ScratchFolder folder;
  ASSERT_NO_FATAL_FAILURE(ImportCcpA2l(folder));
  // First read: the qvdd binary in its own process.
  const CommandResult shown = RunQvdd({"ifdata", "Subsystems/ENGINE/Module"}, folder.path());
  EXPECT_EQ(shown.exit_code, 0) << shown.err;
  EXPECT_EQ(shown.out, Expected(kModuleCcp, ""));

  // Second read: the same saved file opened in this process, through the reader a driver uses.
  ASSERT_EQ(QvDDOpen(folder.File("datadict.qvdd").c_str()), DD_OK);
  QVCDDObject module = QVCDDObject(kDDRootHandle).GetChildByPath("Subsystems/ENGINE/Module", 0);
  ASSERT_TRUE(module.IsValid());
  EXPECT_EQ(ReadBack(module.GetHandle(), QVCIFDataCCPAccess()), Expected(kModuleCcp, ""));
  QvDDClose();
}

// Read back through the sections the import wrote (the module's once its
// text is gone), and through a text given to the segment, both give the model
// of a direct parse of the block.
TEST(IfDataImported, ModuleAndSegmentCcpReadBackThroughTheirSections) {
  if (!BuiltLibrary("liba2limport.so")) GTEST_SKIP() << "liba2limport.so is not built";
  ScratchFolder folder;
  ASSERT_NO_FATAL_FAILURE(ImportCcpA2l(folder));
  // A segment's path begins with the imported file's name.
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
  // With the module's Description gone, the reader can only use the sections the import wrote. The
  // model must not change.
  ASSERT_EQ(module_ccp.DeleteProperty("Description"), DD_OK);
  EXPECT_EQ(ReadBack(module.GetHandle(), QVCIFDataCCPAccess()), Expected(kModuleCcp, ""));
  // The segment has no text, so its first read goes through its sections.
  EXPECT_EQ(ReadBack(segment.GetHandle(), QVCIFDataCCPAccess()),
            Expected(kSegmentCcp, "ADDRESS_MAPPING"));
  // Giving the segment a text as well must still give the same model.
  ASSERT_EQ(segment_ccp.WriteString2DDK("Description", kSegmentCcp), DD_OK);
  EXPECT_EQ(ReadBack(segment.GetHandle(), QVCIFDataCCPAccess()),
            Expected(kSegmentCcp, "ADDRESS_MAPPING"));
  QvDDClose();
}

// The NUX A2ML of docs/ifdata.md, which the import needs to store NUX.
constexpr char kNuxA2ml[] = R"(/begin A2ML
      taggedstruct Nux {
        (block "SOURCE" struct {
          struct { char[101]; int; long; int; };
          taggedstruct { block "QP_BLOB" struct { long; long; long; }; };
        })*;
        block "TP_BLOB" struct {
          ulong; ulong; ulong; ulong;
          char[101]; char[101]; char[256]; char[101]; char[256]; int;
          taggedstruct {
            block "QUORVEL_SERVICES" struct {
              ulong; ulong; ulong; long; int; int; int; int; int; int; int;
              taggedstruct { "MAILBOX_PARAM_SIZE" ulong; };
            };
            "CODE_CHK" struct { ulong; ulong; ulong; ulong; };
            "INTERNAL_DAQ_INFO" struct { long; long; };
            block "QUORVEL_CMD_SERVICE" struct {
              ulong; taggedstruct { "MAILBOX_PARAM_SIZE" ulong; };
            };
            block "VARIABLE_NUX_CONFIG_DATA" struct {
              ulong; taggedstruct { "VARIABLE_NUX_CONFIG_LIST" (ulong)*; };
            };
          };
        };
      };
      block "IF_DATA" taggedunion if_data {
        "NUX_PLO1" taggedstruct Nux;
        "NUX_VRA1" taggedstruct Nux;
      };
    /end A2ML)";

// The module's NUX_VRA1 block. ExpectedNux(0, ...) parses it with the VRA model.
constexpr char kModuleVra[] = R"(/begin IF_DATA NUX_VRA1
      /begin SOURCE "Fast" 3 10 /begin QP_BLOB 1 2 3 /end QP_BLOB /end SOURCE
      /begin TP_BLOB 0x1 0x2000 0x40 0x3000 "VRA-A" "Adapter" "bench" "ECU1" "Engine" 2
        /begin QUORVEL_SERVICES 0xD0000000 0x800 0x20 4 1 1 0 0 1 7 /end QUORVEL_SERVICES
        CODE_CHK 0x1000 0x200 0x3000 0x400
        INTERNAL_DAQ_INFO 2 3
      /end TP_BLOB
    /end IF_DATA)";
// The module's NUX_PLO1 block. ExpectedNux(1, ...) parses it with the PLO model.
constexpr char kModulePlo[] = R"(/begin IF_DATA NUX_PLO1
      /begin SOURCE "Fast" 3 10 2 /begin QP_BLOB 5 1 0 /end QP_BLOB /end SOURCE
      /begin SOURCE "Slow" 4 100 0 /end SOURCE
      /begin TP_BLOB 0x100 0xC0001000 0x40 0xC0002000
        "PLO-A" "Logger" "bench unit" "ECU1" "Engine control" 3
        /begin QUORVEL_SERVICES 0xD0000000 0x800 0x20 -1 1 1 0 0 1 4 8
          MAILBOX_PARAM_SIZE 0x10
        /end QUORVEL_SERVICES
        INTERNAL_DAQ_INFO 16 256
        /begin QUORVEL_CMD_SERVICE 0xD0001000 MAILBOX_PARAM_SIZE 0x20 /end QUORVEL_CMD_SERVICE
        /begin VARIABLE_NUX_CONFIG_DATA 0x2
          VARIABLE_NUX_CONFIG_LIST 0x1 0x2 0x3
        /end VARIABLE_NUX_CONFIG_DATA
      /end TP_BLOB
    /end IF_DATA)";
// The segment's NUX_VRA1, imported beside kSegmentPlo in the same MEMORY_SEGMENT.
constexpr char kSegmentVra[] = R"(/begin IF_DATA NUX_VRA1
          /begin TP_BLOB 0x2 0x0 0x10 0x0 "seg" "" "" "" "" 1 /end TP_BLOB
        /end IF_DATA)";
// The segment's NUX_PLO1, with one SOURCE and a command service in its TP_BLOB.
constexpr char kSegmentPlo[] = R"(/begin IF_DATA NUX_PLO1
          /begin SOURCE "Seg" 6 1 1 /end SOURCE
          /begin TP_BLOB 0x3 0x0 0x10 0x0 "seg" "" "" "" "" 1
            /begin QUORVEL_CMD_SERVICE 0x8000 /end QUORVEL_CMD_SERVICE
          /end TP_BLOB
        /end IF_DATA)";

// The A2ML comes first in the module so the import can store NUX. The segment and the module each
// carry one VRA and one PLO block.
std::string NuxA2l() {
  return std::string(R"(ASAP2_VERSION 1 71
/begin PROJECT P ""
  /begin MODULE ENGINE ""
    )") + kNuxA2ml +
         R"(
    /begin MOD_PAR ""
      /begin MEMORY_SEGMENT Calibration ""
        DATA FLASH INTERN 0x80010000 0x1000 -1 -1 -1 -1 -1
        )" +
         kSegmentVra + "\n        " + kSegmentPlo + R"(
      /end MEMORY_SEGMENT
    /end MOD_PAR
    )" + kModuleVra +
         "\n    " + kModulePlo + R"(
  /end MODULE
/end PROJECT
)";
}

// What a direct parse of `text` gives for `device`.
std::string ExpectedNux(int device, const char* text) {
  // Both models are built. Device 0 selects VRA and any other value selects PLO. The parse error
  // text is shown when the parse fails.
  QVCIFDataVRA vra;
  QVCIFDataPLO plo;
  QVDDCIFDataNUXBase& model = device == 0 ? static_cast<QVDDCIFDataNUXBase&>(vra) : plo;
  EXPECT_EQ(model.Parse_IF_DATA(nullptr, text), 0) << model.GetParseError();
  std::string dump;
  EXPECT_EQ(QVDumpIFData(model, dump), 0);
  return dump;
}

// Module and segment NUX_VRA1 and NUX_PLO1 of an imported A2L file read back,
// through qvdd and in a driver's process, into the models of a direct parse:
// the module's through its text and, once the text is gone, its sections;
// the segment's (stored as a blob) through the blob's text.
TEST(IfDataImported, ModuleAndSegmentNuxReadBack) {
  if (!BuiltLibrary("liba2limport.so")) GTEST_SKIP() << "liba2limport.so is not built";
  ScratchFolder folder;
  WriteFile(folder.File("nux.a2l"), NuxA2l());
  const CommandResult import = RunQvdd({"import", "nux.a2l"}, folder.path());
  ASSERT_EQ(import.exit_code, 0) << import.out << import.err;

  // Each case pairs a --nux device with an object path and the text whose direct parse is
  // expected.
  struct Case {
    int device;
    const char* path;
    const char* text;
  } cases[] = {{0, "Subsystems/ENGINE/Module", kModuleVra},
               {1, "Subsystems/ENGINE/Module", kModulePlo},
               {0, "nux.a2l/ENGINE/Calibration", kSegmentVra},
               {1, "nux.a2l/ENGINE/Calibration", kSegmentPlo}};
  for (const Case& c : cases) {
    // Tags every failure in the loop with the case's path and device.
    SCOPED_TRACE(std::string(c.path) + " device " + std::to_string(c.device));
    const std::string device = std::to_string(c.device);
    // The plain run and the --json run must both give the dump of a direct parse.
    const CommandResult shown = RunQvdd({"ifdata", c.path, "--nux", device}, folder.path());
    EXPECT_EQ(shown.exit_code, 0) << shown.err;
    EXPECT_EQ(shown.out, ExpectedNux(c.device, c.text));
    const CommandResult doc = RunQvdd({"ifdata", c.path, "--nux", device, "--json"}, folder.path());
    EXPECT_EQ(doc.exit_code, 0) << doc.err;
    const json j = json::parse(doc.out);
    // The reported type follows the device: 0 gives NUX_VRA1 and 1 gives NUX_PLO1.
    EXPECT_EQ(j["ifdata"], c.device == 0 ? "NUX_VRA1" : "NUX_PLO1");
    EXPECT_EQ(j["result"], 0);
    EXPECT_TRUE(j["reports"].empty());
    EXPECT_EQ(j["model"], ExpectedNux(c.device, c.text));
  }

  ASSERT_EQ(QvDDOpen(folder.File("datadict.qvdd").c_str()), DD_OK);
  QVCDDObject module = QVCDDObject(kDDRootHandle).GetChildByPath("Subsystems/ENGINE/Module", 0);
  ASSERT_TRUE(module.IsValid());
  // Removes the Description of every IFData child of the module, ignoring failures, so both NUX
  // reads below go through sections.
  for (std::uint32_t i = 0; i < module.GetNumOfChildren(); ++i) {
    QVCDDObject child = module.GetChildbyIdx(i);
    if (child.GetKind() == DDKind::IFData) (void)child.DeleteProperty("Description");
  }
  // The reader's device numbers match those of --nux: 0 for VRA and 1 for PLO.
  EXPECT_EQ(ReadBack(module.GetHandle(), QVCIFDataNUXAccess(0)), ExpectedNux(0, kModuleVra));
  EXPECT_EQ(ReadBack(module.GetHandle(), QVCIFDataNUXAccess(1)), ExpectedNux(1, kModulePlo));
  QvDDClose();
}

}  // namespace
}  // namespace qvdd_test
