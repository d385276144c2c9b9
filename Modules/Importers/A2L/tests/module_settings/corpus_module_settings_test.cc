// Real files of the shared corpus: their MOD_PAR (segments or layouts, EPROM
// identifier, calibration methods) and MOD_COMMON (byte order, alignments on
// both base-type objects) are stored, each subsystem has its four variable
// classes, and each refused item carries its message.
#include <gmock/gmock.h>

#include "module_settings_fixture.h"

using namespace qvddapi;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace mstest {
namespace {

// Expected settings of one corpus file after import.
struct CorpusCase {
  const char* file;                   // below corpus/a2l
  std::vector<std::string> segments;  // object names of the build's memory segments
  const char* first_start;            // "StartAddress" of the first segment
  const char* epk;                    // "<absent>" when the file has none
  std::uint32_t addr_epk;             // 999999 when the file has none
  // GlobalByteOrder of the only subsystem, 0 or -1.
  std::int8_t byte_order;
  std::vector<std::int32_t> alignments;  // Int8 ... Float64
  // Number of CalibrationMethod children of the build.
  std::size_t calibration_methods;
  std::size_t layouts_skipped;  // messages 8478
  std::size_t ignored;          // messages 8421 of MOD_PAR and MOD_COMMON
};

// Starts at 99 and ignores the read status, so a missing property shows as 99 rather than as 0 or
// -1.
std::int8_t GlobalByteOrder(DDHandle subsystem) {
  std::int8_t value = 99;
  (void)QVCDDObject(subsystem).ReadInt8ScalarFromDDK("GlobalByteOrder", &value);
  return value;
}

std::vector<std::int32_t> Alignments(DDHandle base_types) {
  std::vector<std::int32_t> values;
  for (const char* name :
       {"Int8", "UInt8", "Int16", "UInt16", "Int32", "UInt32", "Float32", "Float64"})
    values.push_back(Int32(base_types, name));
  return values;
}

// Names of the objects in handle order. A name that cannot be read is skipped, and each returned
// buffer is released after copying.
std::vector<std::string> ObjectNames(const std::vector<DDHandle>& handles) {
  std::vector<std::string> names;
  for (DDHandle handle : handles) {
    char* name = nullptr;
    if (QVCDDObject(handle).GetName(&name) == DD_OK) names.push_back(name);
    DDAPIHeapFree(name);
  }
  return names;
}

// Imports each file into a fresh dictionary and checks the build's segments, target info and
// calibration methods. It also checks the subsystem's byte order, the alignments on both base-type
// objects, and the counts of skipped layouts and ignored keywords.
TEST_F(ModuleSettingsTest, CorpusFilesKeepTheirModuleParametersAndSettings) {
  const CorpusCase cases[] = {
      // 8421: ECU_CALIBRATION_OFFSET, SYSTEM_CONSTANT, CALIBRATION_HANDLE_TEXT,
      // DEPOSIT DIFFERENCE, DATA_SIZE, ALIGNMENT_LONG 3.
      {"Luncher91__A2LParser/src/test/resources/freeTest.a2l",
       {"mem1"},
       "42",
       "EPROM_identification - should it be a string or an identifier?",
       0x12,
       0,
       {2, 2, 1, 1, 4, 4, 8, 8},
       1,
       1,
       6},
      // SYSTEM_CONSTANT, DATA_SIZE.
      {"christoph2__pyA2L/examples/engine_ecu.a2l",
       {"No.1"},
       "0",
       "EPROM identifier test",
       0x12345,
       -1,
       {1, 1, 2, 2, 4, 4, 4, 4},
       0,
       0,
       2},
      {"christoph2__pyA2L/pya2l/examples/variants.a2l",
       {"tstCom_cal_impl"},
       "23f020",
       "<absent>",
       999999,
       -1,
       {1, 1, 2, 2, 8, 8, 4, 8},
       0,
       0,
       0},
      // ECU_CALIBRATION_OFFSET, SYSTEM_CONSTANT, S_REC_LAYOUT, DATA_SIZE.
      {"kallemooo__Asap2/testFile.a2l",
       {"Code", "flash_calib_offline", "flash_calib_online", "reservedsegment"},
       "15fff8",
       "EPROM identifier test",
       0x12345,
       0,
       {1, 1, 2, 2, 4, 4, 4, 4},
       0,
       1,
       4},
  };
  for (const CorpusCase& c : cases) {
    SCOPED_TRACE(c.file);
    ASSERT_EQ(QvDDNew(), DD_OK);
    QvDDClearMessages();
    const std::string path = std::string(QV_CORPUS_DIR) + "/a2l/" + c.file;
    ASSERT_EQ(Import(path), 1);
    // The application is named after the file name without its directory.
    const std::string name = path.substr(path.rfind('/') + 1);
    const DDHandle app = Child(kDDRootHandle, name.c_str());
    const std::vector<DDHandle> builds = ChildrenOfKind(app, DDKind::Build);
    // Each file here must give exactly one build, so builds[0] is that file's build.
    ASSERT_EQ(builds.size(), 1u);
    const DDHandle build = builds[0];
    const std::vector<DDHandle> segments = ChildrenOfKind(build, DDKind::MemorySegment);
    EXPECT_THAT(ObjectNames(segments), ElementsAreArray(c.segments));
    if (!segments.empty()) {
      EXPECT_EQ(Text(segments[0], "StartAddress"), c.first_start);
      // Only the first segment is checked in detail; it must hold five MirrorAddress entries.
      EXPECT_EQ(Texts(segments[0], "MirrorAddress").size(), 5u);
    }
    const DDHandle target = Child(build, "TargetInfo");
    EXPECT_EQ(Text(target, "EPROMIdentifier"), c.epk);
    EXPECT_EQ(UInt32(target, "EPROMIdentifierAddress"), c.addr_epk);
    EXPECT_EQ(ChildrenOfKind(build, DDKind::CalibrationMethod).size(), c.calibration_methods);

    const std::vector<DDHandle> subsystems =
        ChildrenOfKind(Child(kDDRootHandle, "Subsystems"), DDKind::Subsystem);
    ASSERT_EQ(subsystems.size(), 1u);
    EXPECT_EQ(GlobalByteOrder(subsystems[0]), c.byte_order);
    EXPECT_THAT(Alignments(Child(subsystems[0], "BaseTypes")), ElementsAreArray(c.alignments));
    // The build's TargetBaseTypes must carry the same alignments as the subsystem's BaseTypes.
    EXPECT_THAT(Alignments(Child(build, "TargetBaseTypes")), ElementsAreArray(c.alignments));
    // The four variable classes are expected in the subsystem whatever the file holds.
    EXPECT_THAT(ChildNames(Child(subsystems[0], "VariableClasses")),
                ElementsAre("CAL", "CALMESS", "DISP", "DISPWRITE"));

    EXPECT_EQ(Messages(8478).size(), c.layouts_skipped);
    std::size_t ignored = 0;
    for (const Msg& m : Messages(8421))
      if (m.text1.rfind("MOD_", 0) == 0 || m.text1.rfind("CALIBRATION_METHOD", 0) == 0) ++ignored;
    EXPECT_EQ(ignored, c.ignored);
    // None of these messages may appear for any of the corpus files.
    for (int number : {8475, 8477, 8550, 8552, 8553, 8554})
      EXPECT_THAT(Messages(number), ::testing::IsEmpty()) << number;
  }
}

}  // namespace
}  // namespace mstest
