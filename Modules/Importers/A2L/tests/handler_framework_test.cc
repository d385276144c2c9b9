// The keyword handler framework: the slot operations of QVCASAP2Generic and
// the shared routines.
#include <gtest/gtest.h>

#include <cstring>

#include "Handlers/variable_description.h"
#include "a2l_test_support.h"
#include "qvddapi/qvddapi.h"
#include "qvddapi/qvddfault.h"
#include "qvwin32/messages.h"
#include "qvwin32/text.h"
#include "src/asap2_generic.h"
#include "src/file_version.h"
#include "src/find_child.h"
#include "src/number_suffix.h"
#include "src/paint_pump.h"
#include "src/report_keyword.h"

using namespace qvddapi;
using namespace a2ltest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Two levels are needed so that A2LIMPORT_BUILD is expanded to its value before it is stringized;
// one level would give the macro's name as text.
#define A2L_STRINGIFY2(x) #x
#define A2L_STRINGIFY(x) A2L_STRINGIFY2(x)
#define A2L_BUILD_TEXT A2L_STRINGIFY(A2LIMPORT_BUILD)

namespace {

// A subsystem with its module, a build symbol group and the model view.
class HandlerFramework : public DictionaryTest {
 protected:
  // Builds a subsystem "Sub" with module "Module", an application whose build for "Sub" gets a
  // "Module" symbol group, and the subsystem's model view as the block group. The handler reports
  // to a stack made from null.
  void SetUp() override {
    DictionaryTest::SetUp();
    DDStatus st = DD_OK;
    QVCDDDataDict root(kDDRootHandle);
    subsystem_ = root.AddSubsystemObject("Sub", &st, 0);
    variables_ = subsystem_.AddModule("Module", &st, 0).GetVariables();
    QVCDDApplication app = root.AddApplication("App", &st, 0);
    QVCDDBuild build("Sub", app.GetHandle(), &st, 1);
    symbols_ = build.GetSymbolGroup().AddSymbolGroup("Module", &st, 0);
    blocks_ = subsystem_.GetModelView();
    ASSERT_TRUE(variables_.IsValid() && symbols_.IsValid() && blocks_.IsValid());
    handler_.SetMessageStack(QVCDDMsgStack(nullptr));
  }
  // The four class handles 11 to 14 are what ConnectGroups stores; tests read them back through
  // VariableClasses.
  DDStatus Connect() {
    const DDHandle classes[4] = {11, 12, 13, 14};
    return handler_.ConnectGroups(variables_.GetHandle(), symbols_.GetHandle(), blocks_.GetHandle(),
                                  classes);
  }
  QVCDDVariable NewVariable(const char* name) {
    DDStatus st = DD_OK;
    return variables_.AddVariableObject(name, &st, 0);
  }

  QVCASAP2Generic handler_;
  QVCDDSubsystem subsystem_;
  QVCDDVariableGroup variables_;
  QVCDDSymbolGroup symbols_;
  QVCDDBlockGroup blocks_;
};

struct MaskCase {
  std::uint32_t width;
  std::int32_t mask;
  std::int32_t start;
  std::uint32_t count;
  int result;
};

// AnalyseBitMask reports the lowest set bit and the span up to the highest set bit inside the
// width. It returns 1 for a contiguous run and 0 when the span has a gap: 0x5 gives start 0, count
// 3, result 0. A zero mask covers the whole width, 8 bits. A mask with no bit inside the width,
// 0x100 in 8, gives start -1 and count 0. -256 in 32 bits gives start 8 and count 24.
TEST_F(HandlerFramework, AnalyseBitMask) {
  const MaskCase cases[] = {
      {16, 0x0F0, 4, 4, 1}, {16, 0x5, 0, 3, 0},      {8, 0, 0, 8, 1},        {32, -256, 8, 24, 1},
      {8, 0x100, -1, 0, 1}, {40, 1 << 31, 31, 1, 1}, {16, 0x8001, 0, 16, 0}, {32, -1, 0, 32, 1},
  };
  for (const MaskCase& c : cases) {
    // The 99 sentinels show that every case writes both outputs.
    std::int32_t start = 99;
    std::uint32_t count = 99;
    EXPECT_EQ(handler_.AnalyseBitMask(c.width, c.mask, &start, &count), c.result) << c.mask;
    EXPECT_EQ(start, c.start) << c.mask;
    EXPECT_EQ(count, c.count) << c.mask;
  }
}

// Whatever the argument order, the smaller value becomes Min and the larger Max. Mode 1 also
// writes ExtendedMin, seen as -5. An injected SetMax failure or a null bound returns 1.
TEST_F(HandlerFramework, SetLimitsOrdersTheValues) {
  QVCDDVariable v = NewVariable("v");
  const double lower = 10.0, upper = -5.0;
  EXPECT_EQ(handler_.SetLimits(v, &lower, &upper, 0), 0);
  EXPECT_EQ(handler_.SetLimits(v, &upper, &lower, 1), 0);
  double value = 0;
  v.ReadDoubleScalarFromDDK("Min", &value);
  EXPECT_EQ(value, -5.0);
  v.ReadDoubleScalarFromDDK("Max", &value);
  EXPECT_EQ(value, 10.0);
  v.ReadDoubleScalarFromDDK("ExtendedMin", &value);
  EXPECT_EQ(value, -5.0);
  QvDDFaultInject("SetMax", 1, DD_ERR_OUT_OF_MEMORY);
  EXPECT_EQ(handler_.SetLimits(v, &lower, &upper, 2), 1);
  EXPECT_EQ(handler_.SetLimits(v, nullptr, &upper, 0), 1);
}

// Codes 0 and 2 map to -1; codes 1, 3 and 7 map to 0.
TEST_F(HandlerFramework, MapByteOrder) {
  EXPECT_EQ(handler_.MapByteOrder(0), -1);
  EXPECT_EQ(handler_.MapByteOrder(2), -1);
  EXPECT_EQ(handler_.MapByteOrder(1), 0);
  EXPECT_EQ(handler_.MapByteOrder(3), 0);
  EXPECT_EQ(handler_.MapByteOrder(7), 0);
}

// Style 100 appends "__12" and style 0 appends "(#12)". The other styles tried, 1 and 5, both
// append "[12]". A null buffer is ignored.
TEST_F(HandlerFramework, NumberSuffixes) {
  struct Case {
    int style;
    const char* expected;
  } cases[] = {{100, "Speed__12"}, {0, "Speed(#12)"}, {5, "Speed[12]"}, {1, "Speed[12]"}};
  for (const Case& c : cases) {
    char text[32] = "Speed";
    handler_.AppendNumberSuffix(12, text, sizeof text, c.style);
    EXPECT_STREQ(text, c.expected);
  }
  handler_.AppendNumberSuffix(1, nullptr, 8, 0);  // does nothing
}

// "Größe" is 7 bytes and "(#3)" needs 4 more plus the terminator, so the 10-byte buffer leaves 5
// bytes for the text. Five would split the two-byte ß, so the text is cut back to 4 bytes, "Grö".
// The 4-byte buffer cannot hold "(#12)" at all, so false is returned and the text is kept.
TEST_F(HandlerFramework, NumberSuffixAlwaysFitsAndNeverSplitsACharacter) {
  char text[10] =
      "Gr\xC3\xB6\xC3\x9F"
      "e";  // "Größe", 7 bytes
  ASSERT_TRUE(AppendNumberSuffix(text, sizeof text, 3, 0));
  EXPECT_STREQ(text, "Gr\xC3\xB6(#3)");
  char tiny[4] = "ab";
  EXPECT_FALSE(AppendNumberSuffix(tiny, sizeof tiny, 12, 0));
  EXPECT_STREQ(tiny, "ab");
}

// An invalid variable or block group handle, or a null class array, returns 1 and leaves the
// stored classes at kDDNoHandle.
TEST_F(HandlerFramework, ConnectGroupsWithAnInvalidHandleChangesNothing) {
  const DDHandle classes[4] = {1, 2, 3, 4};
  EXPECT_EQ(handler_.ConnectGroups(kDDNoHandle, symbols_.GetHandle(), blocks_.GetHandle(), classes),
            1);
  EXPECT_EQ(
      handler_.ConnectGroups(variables_.GetHandle(), symbols_.GetHandle(), kDDNoHandle, classes),
      1);
  EXPECT_EQ(handler_.VariableClasses()[0], kDDNoHandle);
  EXPECT_EQ(handler_.ConnectGroups(variables_.GetHandle(), symbols_.GetHandle(),
                                   blocks_.GetHandle(), nullptr),
            1);
  EXPECT_EQ(Connect(), DD_OK);
  EXPECT_THAT(std::vector<DDHandle>(handler_.VariableClasses(), handler_.VariableClasses() + 4),
              ElementsAre(11u, 12u, 13u, 14u));
}

// The block is created under the model view with the given name and BlockType. It gets a child
// "Value" whose VariableRef points at the variable, and its handle is returned through the last
// argument.
TEST_F(HandlerFramework, AddValueBlockMakesTheBlockWithItsValueVariable) {
  ASSERT_EQ(Connect(), DD_OK);
  QVCDDVariable v = NewVariable("Speed");
  DDHandle block = kDDNoHandle;
  ASSERT_EQ(handler_.AddValueBlock("Speed", 3, v.GetHandle(), &block), DD_OK);
  QVCDDObject made(ChildHandle(blocks_.GetHandle(), "Speed"));
  EXPECT_EQ(made.GetHandle(), block);
  std::int32_t type = 0;
  EXPECT_EQ(made.ReadInt32ScalarFromDDK("BlockType", &type), DD_OK);
  EXPECT_EQ(type, 3);
  DDHandle ref = kDDNoHandle;
  EXPECT_EQ(QVCDDObject(ChildHandle(block, "Value")).ReadDDHandleFromDDK("VariableRef", &ref),
            DD_OK);
  EXPECT_EQ(ref, v.GetHandle());
}

// If writing BlockType fails, the block already exists, so its handle is still returned with the
// error. If creating the block fails, only the error comes back.
TEST_F(HandlerFramework, AddValueBlockHandsOutABlockWhoseTypeFailed) {
  ASSERT_EQ(Connect(), DD_OK);
  QvDDFaultInject("SetBlockType", 1, DD_ERR_OUT_OF_MEMORY);
  DDHandle block = kDDNoHandle;
  EXPECT_EQ(handler_.AddValueBlock("B", 3, 0, &block), DD_ERR_OUT_OF_MEMORY);
  EXPECT_EQ(block, ChildHandle(blocks_.GetHandle(), "B"));  // so it can be marked
  QvDDFaultInject("AddBlockObject", 1, DD_ERR_OUT_OF_MEMORY);
  EXPECT_EQ(handler_.AddValueBlock("C", 3, 0, &block), DD_ERR_OUT_OF_MEMORY);
}

// Marked objects are renamed at once and deleted once, however often
// DeleteMarked runs; an invalid symbol is not queued.
TEST_F(HandlerFramework, MarkAndDeleteMarked) {
  // MarkForDeletion renames at once with the "_###_" prefix and queues the variable and then the
  // value block.
  ASSERT_EQ(Connect(), DD_OK);
  QVCASAP2VariableDescription entry;
  entry.name = "Speed";
  entry.variable = NewVariable("Speed").GetHandle();
  ASSERT_EQ(handler_.AddValueBlock("Speed", 3, entry.variable, &entry.value_block), DD_OK);
  handler_.MarkForDeletion(entry);
  EXPECT_THAT(handler_.DeletionList(), ElementsAre(entry.variable, entry.value_block));
  EXPECT_NE(ChildHandle(variables_.GetHandle(), "_###_Speed"), kDDNoHandle);
  EXPECT_NE(ChildHandle(blocks_.GetHandle(), "_###_Speed"), kDDNoHandle);

  // A fault injected for a name never used leaves Delete working but counts its calls. Two
  // DeleteMarked runs make exactly two calls, because the first run empties the list.
  QvDDFaultInjectByName("Delete", "never-there", 1);  // counts the Delete calls
  handler_.DeleteMarked();
  handler_.DeleteMarked();
  EXPECT_EQ(QvDDFaultCalls("Delete"), 2u);
  EXPECT_THAT(handler_.DeletionList(), IsEmpty());
  EXPECT_EQ(variables_.GetNumOfChildren(), 0u);
  EXPECT_EQ(blocks_.GetNumOfChildren(), 0u);
}

// Without a value block the list keeps a kDDNoHandle slot, and the valid symbol is queued after it
// and renamed too. ClearModuleData empties the list.
TEST_F(HandlerFramework, MarkForDeletionQueuesAValidSymbolLast) {
  QVCASAP2VariableDescription entry;
  entry.name = "Map";
  entry.variable = NewVariable("Map").GetHandle();
  DDStatus st = DD_OK;
  entry.symbol = symbols_.AddSymbolObject("Map", &st, 0).GetHandle();
  handler_.MarkForDeletion(entry);
  EXPECT_THAT(handler_.DeletionList(), ElementsAre(entry.variable, kDDNoHandle, entry.symbol));
  EXPECT_NE(ChildHandle(symbols_.GetHandle(), "_###_Map"), kDDNoHandle);
  handler_.ClearModuleData();
  EXPECT_THAT(handler_.DeletionList(), IsEmpty());
}

// Records not named ASAP1B_CCP are skipped, and the first ASAP1B_CCP record decides. The address
// is read little-endian from bytes 2 to 5 of a blob: the dp bytes EF BE AD DE give 0xDEADBEEF. The
// second record's kp, which would give 0x12345678, is never used.
TEST_F(HandlerFramework, CcpDeviceAddressFromTheFirstAsap1bCcpRecord) {
  QVCDDVariable v = NewVariable("v");
  const std::uint8_t kp[] = {0x01, 0x00, 0x78, 0x56, 0x34, 0x12, 0x02, 0x00};
  const std::uint8_t dp[] = {0x00, 0x00, 0xEF, 0xBE, 0xAD, 0xDE};
  const Asap2BlobChunk kp_chunk = {sizeof kp, kp, nullptr};
  const Asap2BlobChunk dp_chunk = {sizeof dp, dp, nullptr};
  const Asap2BlobChunk empty = {0, nullptr, nullptr};
  Asap2IfData second{};
  second.name = "ASAP1B_CCP";
  second.kp_blob = &kp_chunk;
  Asap2IfData first{};
  first.name = "ASAP1B_CCP";
  first.kp_blob = &empty;  // no data: the second slot decides
  first.dp_blob = &dp_chunk;
  Asap2IfData other{};
  other.name = "XCP";
  other.next = &first;
  first.next = &second;

  EXPECT_EQ(handler_.WriteCcpDeviceAddress(v, &other), DD_OK);
  EXPECT_EQ(handler_.HasCcpDeviceAddress(), 1);
  std::uint32_t address = 0;
  v.ReadUInt32ScalarFromDDK("DeviceAddress", &address);
  EXPECT_EQ(address, 0xDEADBEEFu);

  // With neither blob present, 0 is written.
  first.dp_blob = nullptr;  // neither slot: address 0
  EXPECT_EQ(handler_.WriteCcpDeviceAddress(v, &first), DD_OK);
  v.ReadUInt32ScalarFromDDK("DeviceAddress", &address);
  EXPECT_EQ(address, 0u);

  // A 3-byte blob cannot reach bytes 2 to 5, so 0 is written.
  const std::uint8_t shorter[] = {0, 0, 1};  // too short to hold an address
  const Asap2BlobChunk short_chunk = {sizeof shorter, shorter, nullptr};
  first.kp_blob = &short_chunk;
  EXPECT_EQ(handler_.WriteCcpDeviceAddress(v, &first), DD_OK);
  v.ReadUInt32ScalarFromDDK("DeviceAddress", &address);
  EXPECT_EQ(address, 0u);

  // A failed write returns its status, and HasCcpDeviceAddress drops to 0.
  QvDDFaultInject("WriteUInt32Scalar2DDK", 1, DD_ERR_OUT_OF_MEMORY);
  EXPECT_EQ(handler_.WriteCcpDeviceAddress(v, &first), DD_ERR_OUT_OF_MEMORY);
  EXPECT_EQ(handler_.HasCcpDeviceAddress(), 0);

  // Unlike an empty CCP record, a chain without any CCP record writes no property at all.
  Asap2IfData only_xcp{};
  only_xcp.name = "XCP";
  ASSERT_EQ(v.DeleteProperty("DeviceAddress"), DD_OK);
  EXPECT_EQ(handler_.WriteCcpDeviceAddress(v, &only_xcp), DD_OK);  // nothing written
  EXPECT_NE(v.ReadUInt32ScalarFromDDK("DeviceAddress", &address), DD_OK);
}

// On success the copy is heap memory that the caller frees with free; a null target returns 1.
TEST_F(HandlerFramework, DuplicateString) {
  char* copy = nullptr;
  ASSERT_EQ(handler_.DuplicateString(&copy, "text"), 0);
  EXPECT_STREQ(copy, "text");
  std::free(copy);
  EXPECT_EQ(handler_.DuplicateString(nullptr, "text"), 1);
}

// The match is on the whole name and case-sensitive, so "speed" and the prefix "Spee" fail, as
// does a null name.
TEST_F(HandlerFramework, FindChildByNameIsExactAndCaseSensitive) {
  const DDHandle speed = NewVariable("Speed").GetHandle();
  NewVariable("speed2");
  QVCDDObject found;
  EXPECT_EQ(FindChildByName(variables_, "Speed", found), speed);
  EXPECT_EQ(found.GetHandle(), speed);
  EXPECT_EQ(FindChildByName(variables_, "speed", found), kDDNoHandle);
  EXPECT_EQ(FindChildByName(variables_, "Spee", found), kDDNoHandle);
  EXPECT_EQ(FindChildByName(variables_, nullptr, found), kDDNoHandle);
}

// The text reads KIND 'name': keyword 'KEYWORD' followed by the suffix as given, and the last
// argument becomes the second text. A null name drops the quoted part. With a 300-byte name, the
// part up to the name is cut at 256 bytes and ": k" follows, 259 in all.
TEST_F(HandlerFramework, ReportKeywordTextAndLimits) {
  QVCDDMsgStack stack(nullptr);
  ReportKeyword(stack, DDMsgWarning, "MEASUREMENT", "Speed", "ECU_ADDRESS", " -> not defined",
                "No variable created.");
  ReportKeyword(stack, DDMsgInfo, "GROUP", nullptr, "ROOT", nullptr, "The keyword is ignored.");
  EXPECT_THAT(Messages(),
              ElementsAre(Msg{3, 8421, "MEASUREMENT 'Speed': keyword 'ECU_ADDRESS  -> not defined'",
                              "No variable created."},
                          Msg{0, 8421, "GROUP: keyword 'ROOT'", "The keyword is ignored."}));
  QvDDClearMessages();
  const std::string long_name(300, 'n');
  ReportKeyword(stack, DDMsgWarning, "CHARACTERISTIC", long_name.c_str(), "BIT_MASK", nullptr, "r");
  const std::string text = Messages().at(0).text1;
  EXPECT_EQ(text.size(), 259u);
  EXPECT_EQ(text.substr(0, 256), ("CHARACTERISTIC '" + long_name).substr(0, 256));
  EXPECT_EQ(text.substr(256), ": k");

  // A name of two-byte characters is cut between characters, never inside one.
  QvDDClearMessages();
  // "MEASUREMENT '" is 13 bytes, leaving 243 of the 256 for the name. That is odd and would split
  // a two-byte character, so the cut falls at 255.
  std::string umlauts;
  for (int i = 0; i < 150; ++i) umlauts += "\xC3\xA4";  // 'a' with diaeresis
  ReportKeyword(stack, DDMsgWarning, "MEASUREMENT", umlauts.c_str(), "BIT_MASK", nullptr, "r");
  const std::string cut = Messages().at(0).text1;
  EXPECT_TRUE(QvIsValidUtf8(cut)) << cut;
  EXPECT_EQ(cut.substr(0, 255), ("MEASUREMENT '" + umlauts).substr(0, 255));
  EXPECT_EQ(cut.substr(255, 3), ": k");
}

// Nothing is pending at first, so no paint is dispatched. Two posted paints arrive as a single
// call, and the handler is cleared afterwards.
TEST_F(HandlerFramework, PumpPaintMessagesDispatchesPendingPaints) {
  int painted = 0;
  QvSetPaintHandler([](void* count) { ++*static_cast<int*>(count); }, &painted);
  PumpPaintMessages();
  EXPECT_EQ(painted, 0);
  QvPostPaint();
  QvPostPaint();  // pending paints coalesce
  PumpPaintMessages();
  EXPECT_EQ(painted, 1);
  QvSetPaintHandler(nullptr, nullptr);
}

// The plug-in reports "1.4.0." followed by the build number and returns 1. An unknown library
// returns 0 and leaves the buffer untouched.
TEST_F(HandlerFramework, FileVersionOfThePlugIn) {
  char version[kFileVersionSize] = "unchanged";
  EXPECT_EQ(GetFileVersion("a2limport.dll", version), 1);
  EXPECT_EQ(std::string(version), "1.4.0." A2L_BUILD_TEXT);
  char other[kFileVersionSize] = "unchanged";
  EXPECT_EQ(GetFileVersion("no-such-library.dll", other), 0);
  EXPECT_STREQ(other, "unchanged");
}

}  // namespace
