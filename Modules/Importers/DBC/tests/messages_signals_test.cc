// Messages, signals, comments and cycle times end to end through the real
// parser: what each becomes in the dictionary, what is skipped, and the
// duplicates that roll the import back.
#include "dbc_test_support.h"

namespace dbctest {
namespace {

using namespace qvddapi;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Two nodes, standard and extended identifiers, the typedef cases, a too
// wide and multiplexed signals, comments of every kind and cycle times.
constexpr const char* kVehicleDbc = R"(VERSION "1.0"
NS_ :
BS_:
BU_: ECU1 ECU2 ECU3

BO_ 100 EngineData: 8 ECU1
 SG_ Speed : 0|16@1+ (0.5,-10) [0|1000] "km/h" ECU2
 SG_ Temp : 16|12@1- (1,-40) [-40|200] "degC" ECU2
 SG_ Flag : 28|4@1+ (1,0) [0|15] "" ECU2
 SG_ Motor : 39|8@0+ (1,0) [0|255] "" ECU2
 SG_ Count : 40|24@1- (1,0) [0|0] "" ECU2

BO_ 101 WideData: 8 ECU1
 SG_ Big : 0|33@1+ (1,0) [0|1] "" ECU2
 SG_ Small : 33|8@1+ (1,0) [0|255] "" ECU2

BO_ 200 Muxed: 4 ECU2
 SG_ Mode M : 0|8@1+ (1,0) [0|255] "" ECU1
 SG_ Value m1 : 8|8@1+ (1,0) [0|255] "" ECU1
 SG_ Plain : 16|8@1+ (1,0) [0|255] "" ECU1

BO_ 2147484672 Ext: 4 ECU2
 SG_ Level : 0|32@1- (1,0) [0|0] "" ECU1

BO_ 3221225472 VECTOR__INDEPENDENT_SIG_MSG: 0 Vector__XXX
 SG_ Orphan : 0|8@1+ (1,0) [0|0] "" Vector__XXX

CM_ "Database of the test vehicle";
CM_ BU_ ECU2 "Body controller";
CM_ BU_ ECU3 "Sends nothing";
CM_ BO_ 100 "Engine values";
CM_ SG_ 100 Speed "Vehicle speed";
CM_ SG_ 101 Big "Too wide to import";
CM_ SG_ 200 Mode "Multiplexor";
BA_DEF_ BO_ "GenMsgCycleTimeus" INT 0 1000000;
BA_DEF_ BO_ "GenMsgCycleTime" INT 0 10000;
BA_DEF_DEF_ "GenMsgCycleTimeus" 250;
BA_DEF_DEF_ "GenMsgCycleTime" 77;
BA_ "GenMsgCycleTimeus" BO_ 100 500;
BA_ "GenMsgCycleTime" BO_ 200 9;
SIG_VALTYPE_ 2147484672 Level : 1;
)";

// Imports kVehicleDbc once in each test's SetUp; result_ stays -1 until that import has run.
class MessagesSignalsTest : public DbcImportTest {
 protected:
  void SetUp() override {
    DbcImportTest::SetUp();
    result_ = ImportText(kVehicleDbc);
  }
  // Rasters are named "ID: " followed by the decimal identifier.
  QVCDDObject Raster(std::uint32_t id) { return Sub("RTOS/Rasters/ID: " + std::to_string(id)); }
  int result_ = -1;
};

TEST_F(MessagesSignalsTest, ImportsCleanlyWithTheSkippedItemsReported) {
  EXPECT_EQ(result_, 1);
  // Big is 33 bits wide, and Mode and Value are the multiplexor and a multiplexed signal; all
  // three are skipped and reported with type 3.
  EXPECT_THAT(MessagesNumbered(8332), ElementsAre(Msg{3, 8332, "Big", ""}));
  EXPECT_THAT(MessagesNumbered(8333),
              ElementsAre(Msg{3, 8333, "Mode", ""}, Msg{3, 8333, "Value", ""}));
  // The pseudo-message and its signal Orphan are each reported once.
  EXPECT_THAT(MessagesNumbered(8342), ElementsAre(Msg{3, 8342, "VECTOR__INDEPENDENT_SIG_MSG", ""}));
  EXPECT_THAT(MessagesNumbered(8343), ElementsAre(Msg{3, 8343, "Orphan", ""}));
  // No object creation or setting failed during the import.
  EXPECT_THAT(MessagesNumbered(8328), IsEmpty());
  EXPECT_THAT(MessagesNumbered(8329), IsEmpty());
  // The pseudo-message leaves no trace.
  EXPECT_FALSE(Sub("Module/Variables/Vector__XXX").IsValid());
  EXPECT_FALSE(Sub("ModelView/Vector__XXX").IsValid());
}

TEST_F(MessagesSignalsTest, MessageBecomesStructuredVariableWithBlockGroupAndRaster) {
  QVCDDVariable message = MessageVar("ECU1", 100);
  ASSERT_TRUE(message.IsValid());
  // Message 100 has 8 bytes, so 64 bits.
  EXPECT_EQ(U32(message, "NumberOfBits"), 64u);
  EXPECT_EQ(U32(message, "StartBit"), 0u);
  EXPECT_EQ(Ref(message, "Type"), Sub("Module/Typedefs/Struct").GetHandle());
  EXPECT_EQ(Ref(message, "Class"), Sub("VariableClasses/Measurement").GetHandle());
  EXPECT_EQ(Text(message, "DisplayIdentifier"), "EngineData");

  // Both messages of ECU1 share its node groups.
  EXPECT_TRUE(MessageVar("ECU1", 101).IsValid());
  // ECU1's variable group holds one variable per message it sends, here 100 and 101.
  EXPECT_EQ(Sub("Module/Variables/ECU1").GetNumOfChildren(), 2u);
  QVCDDObject node_blocks = Sub("ModelView/ECU1");
  // InternalBlockGroupFlags is 1 on the node's block group, which holds one group per message.
  EXPECT_EQ(I32(node_blocks, "InternalBlockGroupFlags"), 1);
  EXPECT_EQ(node_blocks.GetNumOfChildren(), 2u);
  EXPECT_TRUE(Sub("ModelView/ECU1/100").IsValid());

  QVCDDObject raster = Raster(101);
  EXPECT_EQ(Text(raster, "Description"), "Generated Raster by DBC Import");
  EXPECT_EQ(U32(raster, "RasterID"), 101u);
  // Message 101 has no cycle-time value, so it takes the microsecond default 250, stored as 0.25.
  EXPECT_EQ(F64(raster, "Rate"), 0.25);  // the cycle-time default
  EXPECT_EQ(I32(raster, "NumberOfBits"), 64);

  // The extended identifier is named without its flag bit.
  QVCDDVariable extended = MessageVar("ECU2", 1024);
  EXPECT_TRUE(extended.IsValid());
  // 4 bytes give 32 bits.
  EXPECT_EQ(U32(extended, "NumberOfBits"), 32u);
}

TEST_F(MessagesSignalsTest, SignalBecomesComponentWithScalingTypedefBlockAndRaster) {
  QVCDDVariable speed = SignalVar("ECU1", 100, "Speed");
  ASSERT_TRUE(speed.IsValid());
  // The scaling name is "_SG", the identifier zero-padded to ten digits, then the signal name: 100
  // and Speed give "_SG0000000100Speed".
  QVCDDObject scaling = Sub("Scalings/_SG0000000100Speed");
  ASSERT_TRUE(scaling.IsValid());
  EXPECT_EQ(Ref(speed, "Scaling"), scaling.GetHandle());
  EXPECT_EQ(Text(scaling, "Description"), "Generated Scaling by DBC Parser");
  EXPECT_EQ(Text(scaling, "Unit"), "km/h");
  EXPECT_EQ(I32(scaling, "ConversionType"), 1);
  // The DBC factor 0.5 becomes LSB and the offset -10 becomes Offset.
  EXPECT_EQ(F64(scaling, "LSB"), 0.5);
  EXPECT_EQ(F64(scaling, "Offset"), -10.0);
  EXPECT_EQ(U32(speed, "StartBit"), 0u);
  EXPECT_EQ(U32(speed, "NumberOfBits"), 16u);
  EXPECT_EQ(Text(speed, "DisplayIdentifier"), "Speed");
  EXPECT_EQ(F64(speed, "Min"), 0.0);
  EXPECT_EQ(F64(speed, "Max"), 1000.0);
  EXPECT_EQ(Ref(speed, "Class"), Sub("VariableClasses/Measurement").GetHandle());
  // A signal uses the raster of its own message.
  EXPECT_EQ(Ref(speed, "Raster"), Raster(100).GetHandle());
  QVCDDObject block = Sub("ModelView/ECU1/100/Speed");
  // The signal's block has type 200, and its Value child refers back to the signal variable.
  EXPECT_EQ(I32(block, "BlockType"), 200);
  EXPECT_EQ(Ref(block.GetChildByPath("Value", 1), "VariableRef"), speed.GetHandle());

  struct Case {
    std::uint32_t id;
    const char* node;
    const char* signal;
    const char* type;
    std::int32_t byte_order;
  };
  // The typedef follows width and sign: 12 signed bits give Int16, 4 unsigned give UInt8 and 24
  // signed give Int32.
  const Case cases[] = {
      {100, "ECU1", "Speed", "UInt16", 0},
      {100, "ECU1", "Temp", "Int16", 0},
      {100, "ECU1", "Flag", "UInt8", 0},
      {100, "ECU1", "Motor", "UInt8", -1},
      {100, "ECU1", "Count", "Int32", 0},
      {101, "ECU1", "Small", "UInt8", 0},
      {200, "ECU2", "Plain", "UInt8", 0},
      {1024, "ECU2", "Level", "Float32", 0},  // declared IEEE single
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.signal);
    QVCDDVariable signal = SignalVar(c.node, c.id, c.signal);
    ASSERT_TRUE(signal.IsValid());
    EXPECT_EQ(NameOf(Ref(signal, "Type")), c.type);
    EXPECT_EQ(I32(signal, "ByteOrder"), c.byte_order);
  }
  // Only the importable signals became components.
  EXPECT_EQ(MessageVar("ECU1", 101).GetChildByPath("Components", 1).GetNumOfChildren(), 1u);
  EXPECT_EQ(MessageVar("ECU2", 200).GetChildByPath("Components", 1).GetNumOfChildren(), 1u);
  // A skipped signal gets no scaling either.
  EXPECT_FALSE(Sub("Scalings/_SG0000000101Big").IsValid());
}

TEST_F(MessagesSignalsTest, CommentsBecomeDescriptionsAndAnnotations) {
  QVCDDObject app = QVCDDObject(kDDRootHandle).GetChildByPath("test.dbc", 1);
  QVCDDObject app_info = app.GetChildByPath("ApplicationInfo", 1);
  // The database comment is both the ApplicationInfo description and the text of its single
  // annotation.
  EXPECT_EQ(Text(app_info, "Description"), "Database of the test vehicle");
  ASSERT_EQ(app_info.GetNumOfChildren(), 1u);
  QVCDDObject db_note = app_info.GetChildbyIdx(0);
  EXPECT_EQ(Text(db_note, "Author"), "DBC");
  EXPECT_EQ(Text(db_note, "Title"), "DBC Database");
  EXPECT_EQ(Text(db_note, "Text"), "Database of the test vehicle");

  // A node comment goes to the GroupInfo of the node's variable group.
  EXPECT_EQ(Text(Sub("Module/Variables/ECU2/GroupInfo"), "Description"), "Body controller");
  // ECU3 sends no message, so it gets no group and its comment goes nowhere.
  EXPECT_FALSE(Sub("Module/Variables/ECU3").IsValid());

  QVCDDVariable message = MessageVar("ECU1", 100);
  EXPECT_EQ(Text(message, "Description"), "Engine values");
  QVCDDVariable speed = SignalVar("ECU1", 100, "Speed");
  EXPECT_EQ(Text(speed, "Description"), "Vehicle speed");
  struct Note {
    QVCDDObject owner;
    const char* title;
    const char* text;
  };
  for (const Note& n : {Note{message, "DBC Message", "Engine values"},
                        Note{speed, "DBC Signal", "Vehicle speed"}}) {
    // Stays default-constructed when no Annotation child exists, and then Text returns "", which
    // fails the checks below.
    QVCDDObject annotation;
    for (std::uint32_t i = 0; i < n.owner.GetNumOfChildren(); ++i)
      if (n.owner.GetChildbyIdx(i).GetKind() == DDKind::Annotation)
        annotation = n.owner.GetChildbyIdx(i);
    EXPECT_EQ(Text(annotation, "Author"), "DBC");
    EXPECT_EQ(Text(annotation, "Title"), n.title);
    EXPECT_EQ(Text(annotation, "Text"), n.text);
  }
}

TEST_F(MessagesSignalsTest, CycleTimeValuesAndDefaultSetTheRasterRates) {
  // The value 500 of message 100 gives 0.5.
  EXPECT_EQ(F64(Raster(100), "Rate"), 0.5);
  EXPECT_EQ(I32(Raster(100), "Unit"), 3);
  // GenMsgCycleTime (milliseconds) is not the attribute the import reads.
  EXPECT_EQ(F64(Raster(200), "Rate"), 0.25);
  EXPECT_EQ(I32(Raster(1024), "Unit"), 3);
}

// --- Separate files ------------------------------------------------------------------

class MessagesSignalsFileTest : public DbcImportTest {};

TEST_F(MessagesSignalsFileTest, RasterKeepsItsDefaultsWithoutCycleTime) {
  ASSERT_EQ(ImportText("BU_: N\nBO_ 7 M: 2 N\n"), 1);
  QVCDDObject raster = Sub("RTOS/Rasters/ID: 7");
  // With no cycle-time attribute at all the raster keeps Rate 1.0 and Unit 1000.
  EXPECT_EQ(F64(raster, "Rate"), 1.0);
  EXPECT_EQ(I32(raster, "Unit"), 1000);
  // 2 bytes give 16 bits.
  EXPECT_EQ(U32(MessageVar("N", 7), "NumberOfBits"), 16u);
}

TEST_F(MessagesSignalsFileTest, CycleTimeOfANodeNeverReachesMessageZero) {
  const char* text =
      "BU_: N\nBO_ 0 Zero: 8 N\n"
      "BA_DEF_ BU_ \"GenMsgCycleTimeus\" INT 0 1000000;\n"
      "BA_DEF_DEF_ \"GenMsgCycleTimeus\" 250;\n"
      "BA_ \"GenMsgCycleTimeus\" BU_ N 700;\n";
  ASSERT_EQ(ImportText(text), 1);
  // Neither the node's 700 nor the node attribute's default 250 reaches the message, so message 0
  // keeps Rate 1.0.
  EXPECT_EQ(F64(Sub("RTOS/Rasters/ID: 0"), "Rate"), 1.0);
  EXPECT_EQ(I32(Sub("RTOS/Rasters/ID: 0"), "Unit"), 1000);
}

TEST_F(MessagesSignalsFileTest, DuplicateIdentifiersRollTheImportBack) {
  struct Case {
    const char* text;
    Msg duplicate;
  };
  const Case cases[] = {
      {"BU_: N\nBO_ 100 A: 8 N\n SG_ S : 0|8@1+ (1,0) [0|0] \"\" N\n"
       "BO_ 100 B: 8 N\n SG_ T : 0|8@1+ (1,0) [0|0] \"\" N\n",
       {1, 8340, "100 (B)", ""}},
      {"BU_: N\nBO_ 2147483748 A: 8 N\nBO_ 2147483748 B: 8 N\n",
       {1, 8341, "100 (B)", "2147483748"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_EQ(QvDDNew(), DD_OK);
    QvDDClearMessages();
    std::string before = QvDDDumpText();
    EXPECT_EQ(ImportText(c.text), 0);
    // Exactly one duplicate message is expected per case.
    EXPECT_THAT(MessagesNumbered(c.duplicate.number), ElementsAre(c.duplicate));
    EXPECT_FALSE(MessagesNumbered(8338).empty());
    // Each duplicate rolls the import back to the dictionary dumped before.
    EXPECT_EQ(QvDDDumpText(), before);
  }
  // The signal of the skipped message went to no other message.
  EXPECT_THAT(MessagesNumbered(8343), IsEmpty());  // last case has no signals
  ASSERT_EQ(QvDDNew(), DD_OK);
  QvDDClearMessages();
  (void)ImportText(cases[0].text);
  // T is reported as skipped and was not added to message A.
  EXPECT_THAT(MessagesNumbered(8343), ElementsAre(Msg{3, 8343, "T", ""}));
  EXPECT_THAT(MessagesNumbered(8325), IsEmpty());
}

TEST_F(MessagesSignalsFileTest, EveryImportStartsWithEmptyMessageTables) {
  // The 40-bit signal is too wide, so the first import makes message 100 without components.
  const char* first = "BU_: N\nBO_ 100 A: 8 N\n SG_ S : 0|40@1+ (1,0) [0|0] \"\" N\n";
  // BA_DEF_DEF_ comes before BA_DEF_ here, and the default 2000 still applies.
  const char* second =
      "BU_: N\nBO_ 100 A: 8 N\n SG_ S : 0|8@1+ (1,0) [0|0] \"\" N\n"
      "CM_ SG_ 100 S \"second\";\nBA_DEF_DEF_ \"GenMsgCycleTimeus\" 2000;\n"
      "BA_DEF_ BO_ \"GenMsgCycleTimeus\" INT 0 100000;\n";
  ASSERT_EQ(ImportText(first, "first.dbc"), 1);
  // Neither the identifier nor the skipped signal name of the first import
  // reaches the second; its default changes only its own raster.
  ASSERT_EQ(ImportText(second, "second.dbc"), 1);
  // The first import's message still has no components after the second import.
  EXPECT_EQ(Sub("Module/Variables/N/100/Components", "first.dbc").GetNumOfChildren(), 0u);
  QVCDDVariable signal(Sub("Module/Variables/N/100/Components/S", "second.dbc").GetHandle());
  EXPECT_EQ(Text(signal, "Description"), "second");
  EXPECT_EQ(F64(Sub("RTOS/Rasters/ID: 100", "first.dbc"), "Rate"), 1.0);
  // The second default 2000 gives 2.0, and only the second import's raster gets it.
  EXPECT_EQ(F64(Sub("RTOS/Rasters/ID: 100", "second.dbc"), "Rate"), 2.0);
}

}  // namespace
}  // namespace dbctest
