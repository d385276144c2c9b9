// MOD_PAR through the real parser: memory segments with every property and
// their mirror addresses, memory layouts only without segments, the EPROM
// identifier, calibration methods with their handles, and every refusal of
// the data dictionary reported with its message.
#include <gmock/gmock.h>

#include "Handlers/mod_par.h"
#include "module_settings_fixture.h"
#include "qvddapi/qvddfault.h"

using namespace qvddapi;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace mstest {
namespace {

// Two segments share the name Code and two layouts stand beside them. ECU_CALIBRATION_OFFSET and
// SYSTEM_CONSTANT are there only to draw the ignored-keyword messages. The second segment's
// addresses reach 0x80000000 and above, to check the unsigned output.
const char kSegmentsAndLayouts[] =
    "/begin MOD_PAR \"\"\n"
    "  EPK \"EPK_V1\" ADDR_EPK 0x1234 ECU_CALIBRATION_OFFSET 0x10 SYSTEM_CONSTANT \"a\" \"1\"\n"
    "  /begin MEMORY_SEGMENT Code \"program\" CODE FLASH INTERN 0xA000 0x100 -1 -1 -1 -1 -1\n"
    "  /end MEMORY_SEGMENT\n"
    "  /begin MEMORY_SEGMENT Code \"same name\" DATA RAM EXTERN 0x80000000 0xFFFFFFFF\n"
    "    0x80000000 0xFFFFFFFE 0 0x7FFFFFFF -1\n"
    "  /end MEMORY_SEGMENT\n"
    "  /begin MEMORY_LAYOUT PRG_DATA 0x1000 0x200 -1 -1 -1 -1 -1 /end MEMORY_LAYOUT\n"
    "  /begin MEMORY_LAYOUT PRG_CODE 0x2000 0x200 -1 -1 -1 -1 -1 /end MEMORY_LAYOUT\n"
    "/end MOD_PAR\n";

// With segments present, both MEMORY_LAYOUT blocks are left out and a single 8478 with empty texts
// is raised, not one per layout.
TEST_F(ModuleSettingsTest, SegmentsGetEveryPropertyAndLayoutsBesideThemAreSkippedOnce) {
  ASSERT_EQ(ImportModule(kSegmentsAndLayouts), 1);
  const DDHandle build = Build();
  const std::vector<DDHandle> segments = ChildrenOfKind(build, DDKind::MemorySegment);
  ASSERT_EQ(segments.size(), 2u);
  // Two segments of one name: both kept, the second under a numbered name.
  EXPECT_EQ(Child(build, "Code"), segments[0]);
  EXPECT_EQ(Child(build, "Code(#1)"), segments[1]);

  const DDHandle code = segments[0];
  EXPECT_EQ(Text(code, "MemorySegmentName"), "Code");
  EXPECT_EQ(Text(code, "Description"), "program");
  // CODE FLASH INTERN gives content 1, type 3 and location 1, the same codes the table in
  // CodesMapToTheDictionaryValues checks.
  EXPECT_EQ(Int32(code, "MemoryContent"), 1);
  EXPECT_EQ(Int32(code, "MemoryType"), 3);
  EXPECT_EQ(Int32(code, "MemoryLocation"), 1);
  // Addresses are stored as lowercase hexadecimal text without a 0x prefix: 0xA000 reads back as
  // a000 and 0x100 as 100.
  EXPECT_EQ(Text(code, "StartAddress"), "a000");
  EXPECT_EQ(Text(code, "Size"), "100");
  // A mirror address given as -1 is kept as the text -1, not as ffffffff.
  EXPECT_THAT(Texts(code, "MirrorAddress"), ElementsAre("-1", "-1", "-1", "-1", "-1"));

  const DDHandle high = segments[1];
  EXPECT_EQ(Text(high, "MemorySegmentName"), "Code");
  EXPECT_EQ(Text(high, "Description"), "same name");
  EXPECT_EQ(Int32(high, "MemoryContent"), 2);
  EXPECT_EQ(Int32(high, "MemoryType"), 4);
  EXPECT_EQ(Int32(high, "MemoryLocation"), 2);
  // Addresses at and above 2^31 are written as the unsigned values they are.
  EXPECT_EQ(Text(high, "StartAddress"), "80000000");
  // Size 0xFFFFFFFF prints as ffffffff, while the mirror -1 on the next line still stays -1.
  EXPECT_EQ(Text(high, "Size"), "ffffffff");
  EXPECT_THAT(Texts(high, "MirrorAddress"),
              ElementsAre("80000000", "fffffffe", "0", "7fffffff", "-1"));

  const DDHandle target = Child(build, "TargetInfo");
  EXPECT_EQ(Text(target, "EPROMIdentifier"), "EPK_V1");
  // ADDR_EPK 0x1234 reads back as the unsigned 4660.
  EXPECT_EQ(UInt32(target, "EPROMIdentifierAddress"), 4660u);

  EXPECT_THAT(Messages(8478), ElementsAre(Msg{3, 8478, "", ""}));
  // Each ignored MOD_PAR keyword gets its own 8421, in file order, with the keyword named in the
  // first text.
  EXPECT_THAT(
      Messages(8421),
      ElementsAre(
          Msg{3, 8421, "MOD_PAR: keyword 'ECU_CALIBRATION_OFFSET'", "The keyword is ignored."},
          Msg{3, 8421, "MOD_PAR: keyword 'SYSTEM_CONSTANT'", "The keyword is ignored."}));
}

TEST_F(ModuleSettingsTest, CodesMapToTheDictionaryValues) {
  // Program type, memory type and attribute of each segment, and the
  // memory content, memory type and location they give.
  const struct {
    const char* words;
    std::int32_t content, type, location;
  } cases[] = {
      {"CODE EEPROM INTERN", 1, 1, 1},
      {"DATA EPROM EXTERN", 2, 2, 2},
      {"OFFLINE_DATA FLASH INTERN", 3, 3, 1},
      {"VARIABLES RAM INTERN", 6, 4, 1},
      {"SERAM ROM INTERN", 4, 5, 1},
      {"RESERVED REGISTER INTERN", 5, 6, 1},
      {"CALIBRATION_VARIABLES NOT_IN_ECU INTERN", 7, 0, 1},
      {"EXCLUDE_FROM_FLASH RAM INTERN", 8, 4, 1},
  };
  // One MOD_PAR gets a segment per row, named S0 to S7 in row order, so each row's words can be
  // found again by name after a single import.
  std::string body = "/begin MOD_PAR \"\"\n";
  int n = 0;
  // Every segment has start 0, size 0 and five -1 mirrors, so only the three words differ between
  // rows.
  for (const auto& c : cases)
    body += "/begin MEMORY_SEGMENT S" + std::to_string(n++) + " \"\" " + c.words +
            " 0 0 -1 -1 -1 -1 -1 /end MEMORY_SEGMENT\n";
  ASSERT_EQ(ImportModule(body + "/end MOD_PAR\n"), 1);
  // n is reset so the second loop walks the same S0 to S7 names the first loop generated.
  n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words);
    const DDHandle segment = Child(Build(), ("S" + std::to_string(n++)).c_str());
    EXPECT_EQ(Int32(segment, "MemoryContent"), c.content);
    EXPECT_EQ(Int32(segment, "MemoryType"), c.type);
    EXPECT_EQ(Int32(segment, "MemoryLocation"), c.location);
  }
  EXPECT_EQ(QVCASAP2ModPar::MapMemoryContent(99), 0);  // the parser's unknown program type
  // MapMemoryType likewise returns 0 for the input 7.
  EXPECT_EQ(QVCASAP2ModPar::MapMemoryType(7), 0);
}

// With no MEMORY_SEGMENT at all, each MEMORY_LAYOUT becomes a segment named No.1, No.2 in file
// order. Its prefix chooses the content: PRG_RESERVED gives 5 and PRG_DATA gives 2.
TEST_F(ModuleSettingsTest, LayoutsWithoutSegmentsBecomeNumberedSegments) {
  ASSERT_EQ(ImportModule("/begin MOD_PAR \"\" ADDR_EPK 0x80000000\n"
                         "  /begin MEMORY_LAYOUT PRG_RESERVED 0x1000 0x200 0x10 -1 -1 -1 -1\n"
                         "  /end MEMORY_LAYOUT\n"
                         "  /begin MEMORY_LAYOUT PRG_DATA 0xFFFF0000 0x10 -1 -1 -1 -1 -2\n"
                         "  /end MEMORY_LAYOUT\n"
                         "/end MOD_PAR\n"),
            1);
  // IsSupersetOf is used because the build also holds other children, such as TargetInfo.
  EXPECT_THAT(ChildNames(Build()), ::testing::IsSupersetOf({"No.1", "No.2"}));
  const DDHandle first = Child(Build(), "No.1");
  EXPECT_EQ(Int32(first, "MemoryContent"), 5);
  EXPECT_EQ(Text(first, "StartAddress"), "1000");
  EXPECT_EQ(Text(first, "Size"), "200");
  // The first mirror, 0x10, prints as 10; the rest stay -1.
  EXPECT_THAT(Texts(first, "MirrorAddress"), ElementsAre("10", "-1", "-1", "-1", "-1"));
  const DDHandle second = Child(Build(), "No.2");
  EXPECT_EQ(Int32(second, "MemoryContent"), 2);
  EXPECT_EQ(Text(second, "StartAddress"), "ffff0000");
  // A mirror of -2 is not kept as the text -2 but printed as the unsigned 0xFFFFFFFE, fffffffe;
  // only -1 keeps its signed spelling.
  EXPECT_THAT(Texts(second, "MirrorAddress"), ElementsAre("-1", "-1", "-1", "-1", "fffffffe"));
  // ADDR_EPK without EPK still sets the address, and 0x80000000 survives as an unsigned value.
  EXPECT_EQ(UInt32(Child(Build(), "TargetInfo"), "EPROMIdentifierAddress"), 0x80000000u);
  // No 8478 here, since there are no segments for the layouts to be skipped beside.
  EXPECT_THAT(Messages(8478), IsEmpty());
}

TEST_F(ModuleSettingsTest, CalibrationMethodsKeepEachVersionAndTheirFirst100Handles) {
  std::string handles;
  // The handles 0 to 149 give 150 values, 50 more than are kept.
  for (int i = 0; i < 150; ++i) handles += " " + std::to_string(i);
  ASSERT_EQ(ImportModule("/begin MOD_PAR \"\"\n"
                         "  /begin CALIBRATION_METHOD \"InCircuit\" 1\n"
                         "    /begin CALIBRATION_HANDLE" +
                         handles +
                         " /end CALIBRATION_HANDLE\n"
                         "    /begin CALIBRATION_HANDLE 0x10 0x20\n"
                         "      CALIBRATION_HANDLE_TEXT \"page 2\" /end CALIBRATION_HANDLE\n"
                         "  /end CALIBRATION_METHOD\n"
                         "  /begin CALIBRATION_METHOD \"InCircuit\" 2 /end CALIBRATION_METHOD\n"
                         "/end MOD_PAR\n"),
            1);
  const std::vector<DDHandle> methods = ChildrenOfKind(Build(), DDKind::CalibrationMethod);
  ASSERT_EQ(methods.size(), 2u);
  // Same-named methods follow the segment rule: the second is renamed InCircuit(#1), while its
  // Description keeps the original text.
  EXPECT_EQ(Child(Build(), "InCircuit"), methods[0]);
  EXPECT_EQ(Child(Build(), "InCircuit(#1)"), methods[1]);
  for (std::uint32_t i = 0; i < 2; ++i) {
    EXPECT_EQ(Text(methods[i], "Description"), "InCircuit");
    // Versions 1 and 2 come back in file order, as i + 1.
    EXPECT_EQ(UInt32(methods[i], "Version"), i + 1);
  }
  const std::vector<DDHandle> first = ChildrenOfKind(methods[0], DDKind::CalibrationHandle);
  ASSERT_EQ(first.size(), 2u);
  // Index 99 is the hundredth handle, and its value is 99 because the handles count up from 0.
  EXPECT_EQ(UInt32(first[0], "Handles", 99), 99u);
  EXPECT_EQ(UInt32(first[0], "Handles", 100), 999999u);  // the 101st is not kept
  EXPECT_EQ(UInt32(first[1], "Handles", 0), 0x10u);
  EXPECT_EQ(UInt32(first[1], "Handles", 1), 0x20u);
  // Index 2 of the two-handle block is past its end, so the reader's 999999 sentinel shows
  // through.
  EXPECT_EQ(UInt32(first[1], "Handles", 2), 999999u);
  EXPECT_THAT(ChildrenOfKind(methods[1], DDKind::CalibrationHandle), IsEmpty());
  // The truncation and the ignored handle text each give one 8421, labelled with the method's
  // name.
  EXPECT_THAT(
      Messages(8421),
      ElementsAre(Msg{3, 8421, "CALIBRATION_METHOD 'InCircuit': keyword 'CALIBRATION_HANDLE'",
                      "Only the first 100 handles are kept; the others are ignored."},
                  Msg{3, 8421, "CALIBRATION_METHOD 'InCircuit': keyword 'CALIBRATION_HANDLE_TEXT'",
                      "The keyword is ignored."}));
}

// Two segments and one method with one handle block, so every segment, method and handle operation
// is called for a known object name.
const char kOneOfEach[] =
    "/begin MOD_PAR \"\"\n"
    "  /begin MEMORY_SEGMENT Code \"\" CODE FLASH INTERN 0 0x10 -1 -1 -1 -1 -1 /end "
    "MEMORY_SEGMENT\n"
    "  /begin MEMORY_SEGMENT Data \"\" DATA RAM INTERN 0 0x10 -1 -1 -1 -1 -1 /end MEMORY_SEGMENT\n"
    "  /begin CALIBRATION_METHOD \"InCircuit\" 1\n"
    "    /begin CALIBRATION_HANDLE 1 2 /end CALIBRATION_HANDLE\n"
    "  /end CALIBRATION_METHOD\n"
    "/end MOD_PAR\n";

// Each row refuses one dictionary operation with out-of-memory. A refused segment description
// costs only 8475, any other refused segment property also brings 8554 and removes Code, and
// refused method properties give 8477 but keep the method.
TEST_F(ModuleSettingsTest, RefusedSegmentAndMethodPropertiesAreReported) {
  const std::string seg = "MemorySegment' object corresponding to MEMORY_SEGMENT ";
  const std::string method = "CalibrationMethod' object corresponding to CALIBRATION_METHOD ";
  const struct {
    const char* op;
    const char* object;  // null: the first call of op
    bool code_kept;      // whether segment "Code" exists afterwards
    std::vector<Msg> messages;
  } cases[] = {
      {"AddMemorySegment", "Code", false, {{3, 8550, seg, "Code"}}},
      {"SetMemorySegmentName",
       "Code",
       false,
       {{3, 8475, "Code", "MemorySegmentName"}, {3, 8554, seg, "Code"}}},
      {"SetDescription", "Code", true, {{3, 8475, "Code", "Description"}}},
      {"SetMemoryContent",
       "Code",
       false,
       {{3, 8475, "Code", "MemoryContent"}, {3, 8554, seg, "Code"}}},
      {"SetMemoryType", "Code", false, {{3, 8475, "Code", "MemoryType"}, {3, 8554, seg, "Code"}}},
      {"SetStartAddress",
       "Code",
       false,
       {{3, 8475, "Code", "StartAddress"}, {3, 8554, seg, "Code"}}},
      {"SetSize", "Code", false, {{3, 8475, "Code", "Size"}, {3, 8554, seg, "Code"}}},
      {"SetMemoryLocation",
       "Code",
       false,
       {{3, 8475, "Code", "MemoryLocation"}, {3, 8554, seg, "Code"}}},
      {"AddMirrorAddress",
       "Code",
       false,
       {{3, 8475, "Code", "MirrorAddress"}, {3, 8554, seg, "Code"}}},
      {"AddCalibrationMethod", "InCircuit", true, {{3, 8550, method, "InCircuit"}}},
      {"SetVersion", "InCircuit", true, {{3, 8477, "InCircuit", "Version"}}},
      {"SetDescription", "InCircuit", true, {{3, 8477, "InCircuit", "Description"}}},
      {"AddCalibrationHandle",
       nullptr,
       true,
       {{3, 8550, "CalibrationHandle' object corresponding to CALIBRATION_HANDLE ", ""}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.op << " on " << (c.object ? c.object : "-"));
    // A fresh dictionary and an empty message stack for each row keep one row's fault and messages
    // out of the next.
    ASSERT_EQ(QvDDNew(), DD_OK);
    QvDDClearMessages();
    // Faults are aimed by object name, so only the call for Code or InCircuit fails;
    // AddCalibrationHandle has no name here, so its first call is targeted by count.
    if (c.object != nullptr)
      QvDDFaultInjectByName(c.op, c.object, DD_ERR_OUT_OF_MEMORY);
    else
      QvDDFaultInject(c.op, 1, DD_ERR_OUT_OF_MEMORY);
    EXPECT_EQ(ImportModule(kOneOfEach), 1);  // never fails the import
    // Checks that the fault really fired, so a row cannot pass merely because the operation was
    // never called.
    EXPECT_GE(QvDDFaultsFired(), 1u);
    QvDDFaultClear();
    // Only these numbers are compared, so other messages of the import do not break the equality;
    // the order is stack order.
    EXPECT_EQ(MessagesAmong({8475, 8477, 8550, 8552, 8554}), c.messages);
    EXPECT_EQ(Child(Build(), "Code") != kDDNoHandle, c.code_kept);
    EXPECT_NE(Child(Build(), "Data"), kDDNoHandle);  // the next segment is made all the same
  }
}

// Layouts report with 8552 where segments used 8475, under the label No.1 taken from their
// position.
TEST_F(ModuleSettingsTest, RefusedLayoutPropertiesAreReportedUnderTheLayoutLabel) {
  const std::string layout = "MemorySegment' object corresponding to MEMORY_LAYOUT ";
  const struct {
    const char* op;
    std::uint32_t nth;
    bool first_kept;
    std::vector<Msg> messages;
  } cases[] = {
      {"AddMemorySegment", 1, false, {{3, 8550, layout, "No.1"}}},
      {"SetMemoryContent", 1, false, {{3, 8552, layout, "No.1"}, {3, 8554, layout, "No.1"}}},
      {"SetSize", 1, false, {{3, 8552, layout, "No.1"}, {3, 8554, layout, "No.1"}}},
      // A mirror address that fails leaves the layout usable.
      {"AddMirrorAddress", 2, true, {{3, 8552, layout, "No.1"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.op);
    ASSERT_EQ(QvDDNew(), DD_OK);
    QvDDClearMessages();
    // nth counts calls over the whole import. With five mirrors per layout, the second
    // AddMirrorAddress call is No.1's second mirror, so No.1 is the layout reported.
    QvDDFaultInject(c.op, c.nth, DD_ERR_OUT_OF_MEMORY);
    EXPECT_EQ(ImportModule("/begin MOD_PAR \"\"\n"
                           "  /begin MEMORY_LAYOUT PRG_DATA 0 1 -1 -1 -1 -1 -1 /end MEMORY_LAYOUT\n"
                           "  /begin MEMORY_LAYOUT PRG_DATA 0 1 -1 -1 -1 -1 -1 /end MEMORY_LAYOUT\n"
                           "/end MOD_PAR\n"),
              1);
    QvDDFaultClear();
    EXPECT_EQ(MessagesAmong({8550, 8552, 8554}), c.messages);
    EXPECT_EQ(Child(Build(), "No.1") != kDDNoHandle, c.first_kept);
    // No.2 is made whatever became of No.1.
    EXPECT_NE(Child(Build(), "No.2"), kDDNoHandle);
  }
}

}  // namespace
}  // namespace mstest
