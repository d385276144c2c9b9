// qvdd ifdata, end to end, on a dictionary that the test makes with the
// dictionary library: a module whose ASAP1B_CCP carries its text, a memory
// segment with structured ASAP1B_CCP, one without, and a variable.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "command_runner.h"
#include "ifdata/ifdata_dump.h"
#include "qvddapi/qvddapi.h"
#include "qvddapi/qvddhost.h"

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

}  // namespace
}  // namespace qvdd_test
