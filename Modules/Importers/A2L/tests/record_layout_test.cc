// RECORD_LAYOUTs imported through the ASAP2 parser: the base typedefs of a
// MODULE, one structure typedef per accepted layout with its components in
// position order and their properties, every refusal reported, the data
// dictionary failures through fault injection, and the stored descriptions
// the module-end writers look layouts up in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Handlers/module_objects.h"
#include "Handlers/typedefs.h"
#include "a2l_test_support.h"
#include "qvddapi/qvddapi.h"
#include "qvddapi/qvddfault.h"
#include "src/handler_instances.h"
#include "src/import_run.h"
#include "src/keyword_callbacks.h"
#include "src/project_module_callbacks.h"
#include "src/project_record.h"
#include "src/run_state.h"

using namespace qvddapi;
using namespace a2ltest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

std::string Module(const std::string& body) {
  return "ASAP2_VERSION 1 61\n/begin PROJECT P \"\"\n/begin MODULE M \"\"\n" + body +
         "/end MODULE\n/end PROJECT\n";
}

std::string Layout(const std::string& name, const std::string& body) {
  return "/begin RECORD_LAYOUT " + name + "\n" + body + "/end RECORD_LAYOUT\n";
}

// Collects child names in index order; a child whose name cannot be read is left out, so the
// result can be shorter than the child count. The buffer is freed on every pass, including when
// GetName failed and it is still nullptr.
std::vector<std::string> Names(const QVCDDObject& parent) {
  std::vector<std::string> names;
  for (std::uint32_t i = 0; i < parent.GetNumOfChildren(); ++i) {
    char* name = nullptr;
    if (parent.GetChildbyIdx(i).GetName(&name) == DD_OK) names.push_back(name);
    DDAPIHeapFree(name);
  }
  return names;
}

// Returns -999 when the property cannot be read, so tests can tell an unset property from any real
// value. For example, an expected -999 for "Width" on a base typedef means the width is not set.
std::int64_t Int(const QVCDDObject& object, const char* property) {
  std::int32_t value = 0;
  return object.ReadInt32ScalarFromDDK(property, &value) == DD_OK ? value : -999;
}

// Widens to int64 so the same -999 marker can sit beside unsigned values such as "AddressMode" in
// one expectation table.
std::int64_t UInt(const QVCDDObject& object, const char* property) {
  std::uint32_t value = 0;
  return object.ReadUInt32ScalarFromDDK(property, &value) == DD_OK ? std::int64_t(value) : -999;
}

std::string Text(const QVCDDObject& object, const char* property) {
  char* value = nullptr;
  if (object.ReadStringFromDDK(property, &value) != DD_OK) return "<none>";
  std::string text = value;
  DDAPIHeapFree(value);
  return text;
}

// The dimensions of "ArrayWidth"; empty when it is not set.
std::vector<double> ArrayWidth(const QVCDDObject& object) {
  double* values = nullptr;
  std::uint32_t rows = 0, cols = 0;
  if (object.ReadDoubleArrayFromDDK("ArrayWidth", &values, &rows, &cols) != DD_OK) return {};
  // The array is stored flat, rows times cols. For example, the FNC_VALUES of a map with fixed
  // counts 8 and 4 reads back as {8, 4}.
  std::vector<double> dims(values, values + std::size_t(rows) * cols);
  DDAPIHeapFree(values);
  return dims;
}

std::vector<std::string> Texts(int number) {
  std::vector<std::string> texts;
  // Joins both message texts with "|" so that one string compares both. An empty second text
  // leaves a trailing bar, as in "Bad|".
  for (const Msg& m : MessagesNumbered(number)) texts.push_back(m.text1 + "|" + m.text2);
  return texts;
}

class RecordLayouts : public DictionaryTest {
 protected:
  // Imports a MODULE "M" with `body`; true when the import succeeded.
  bool Import(const std::string& body) {
    // Every import writes the same file name, so imports repeated in a loop replace the previous
    // file's text.
    const std::string path = temp_.Write("layouts.a2l", Module(body));
    Parameters p;
    p.File8(path);
    // A return of 1 from RunImport counts as success; a refused layout still returns 1, and only a
    // failing MODULE does not.
    return RunImport(p.count(), p.data()) == 1;
  }
  static QVCDDObject Typedefs() {
    // Follows Subsystems, then the MODULE name "M" that Module() always writes, then Module and
    // Typedefs.
    const DDHandle subsystem = ChildHandle(ChildHandle(kDDRootHandle, "Subsystems"), "M");
    return QVCDDObject(ChildHandle(ChildHandle(subsystem, "Module"), "Typedefs"));
  }
  // The result may be an invalid object when no such typedef exists; tests check IsValid where a
  // layout should have been refused.
  static QVCDDObject Typedef(const char* name) { return Typedefs().GetChildByPath(name, 1); }
  static QVCDDObject Component(const char* type, const char* name) {
    return Typedef(type).GetChildByPath("Components", 1).GetChildByPath(name, 1);
  }
  static std::vector<std::string> Components(const char* type) {
    return Names(Typedef(type).GetChildByPath("Components", 1));
  }
  static DDHandle TypeOf(const QVCDDObject& component) {
    DDHandle type = kDDNoHandle;
    (void)component.ReadDDHandleFromDDK("Type", &type);
    return type;
  }
};

// The expected child order of Typedefs, and the index order that GetBaseTypedef uses in
// LayoutRegistry.
constexpr const char* kBaseNames[] = {
    "UBYTE", "UWORD",        "ULONG",        "SBYTE",         "SWORD",
    "SLONG", "FLOAT32_IEEE", "FLOAT64_IEEE", "Float64_Dummy", "STRUCT_DUMMY"};

TEST_F(RecordLayouts, EveryModuleGetsTheTenBaseTypedefsInListOrder) {
  ASSERT_TRUE(Import(""));
  ASSERT_THAT(Names(Typedefs()), ::testing::ElementsAreArray(kBaseNames));
  // Parallel to kBaseNames. Float64_Dummy shares 8 with FLOAT64_IEEE, and STRUCT_DUMMY shares 12
  // with the structures made from layouts.
  const std::int32_t base_types[] = {2, 4, 6, 1, 3, 5, 7, 8, 8, 12};
  for (int i = 0; i < 10; ++i) {
    const QVCDDObject type = Typedef(kBaseNames[i]);
    EXPECT_EQ(Int(type, "BaseTypeEnum"), base_types[i]) << kBaseNames[i];
    EXPECT_EQ(Int(type, "CreateTypedef"), 1) << kBaseNames[i];
    EXPECT_EQ(UInt(type, "Width"), -999) << kBaseNames[i];
  }
  EXPECT_EQ(Text(Typedef("SWORD"), "Description"),
            "ASAP2 base type : Scalar signed integer 2 bytes");
  EXPECT_EQ(Text(Typedef("STRUCT_DUMMY"), "Description"), "Dummy type : Struct");
}

// A map layout whose parts are given out of order: components in position
// order with their types, address modes, deposits and array widths; the
// same positions counted from 0 give the same typedef.
TEST_F(RecordLayouts, MapLayoutBecomesAStructureWithItsPartsInPositionOrder) {
  for (const char* start : {"1", "0"}) {
    SCOPED_TRACE(start);
    const int s = std::atoi(start);
    // Shifts every position so that pos(1) is the chosen start: with start "0", pos(1) is "0" and
    // pos(7) is "6".
    auto pos = [s](int p) { return std::to_string(p - 1 + s); };
    ASSERT_TRUE(Import(Layout(
        "Map", "  NO_AXIS_PTS_X " + pos(1) + " UBYTE\n  AXIS_PTS_Y " + pos(4) +
                   " UWORD INDEX_INCR PWORD\n  FNC_VALUES " + pos(5) +
                   " SWORD ROW_DIR PLONG\n  NO_AXIS_PTS_Y " + pos(2) + " UBYTE\n  AXIS_PTS_X " +
                   pos(3) + " FLOAT32_IEEE INDEX_INCR PBYTE\n  SRC_ADDR_X " + pos(6) +
                   " ULONG\n  SRC_ADDR_Y " + pos(7) +
                   " SLONG\n  FIX_NO_AXIS_PTS_X 8\n  FIX_NO_AXIS_PTS_Y 4\n")));
    // In DictionaryFailures, 8552 appears whenever a layout property write fails, so its absence
    // shows that every write went through.
    EXPECT_THAT(Messages(),
                ::testing::Not(::testing::Contains(::testing::Field(&Msg::number, 8552))));
    const QVCDDObject map = Typedef("Map");
    ASSERT_TRUE(map.IsValid());
    EXPECT_EQ(Int(map, "BaseTypeEnum"), 12);
    EXPECT_EQ(Int(map, "CreateTypedef"), 1);
    EXPECT_EQ(Text(map, "Description"), "Type created from ASAP2 RECORD_LAYOUT");
    EXPECT_THAT(Components("Map"),
                ElementsAre("NO_AXIS_PTS_X", "NO_AXIS_PTS_Y", "AXIS_PTS_X", "AXIS_PTS_Y",
                            "FNC_VALUES", "SRC_ADDR_X", "SRC_ADDR_Y"));
    struct Expected {
      const char* name;
      const char* type;
      std::int64_t address_mode;
      std::int64_t deposit;
      std::vector<double> width;
    };
    // FNC_VALUES gets width {8, 4} from FIX_NO_AXIS_PTS_X 8 and _Y 4, and each axis gets the count
    // of its own direction. Counts and source addresses get no address mode, deposit or width. In
    // this table PBYTE gives 2, PWORD 3 and PLONG 4, while ROW_DIR deposits 4 and INDEX_INCR 1.
    const Expected rows[] = {
        {"FNC_VALUES", "SWORD", 4, 4, {8, 4}},      {"AXIS_PTS_X", "FLOAT32_IEEE", 2, 1, {8}},
        {"AXIS_PTS_Y", "UWORD", 3, 1, {4}},         {"NO_AXIS_PTS_X", "UBYTE", -999, -999, {}},
        {"NO_AXIS_PTS_Y", "UBYTE", -999, -999, {}}, {"SRC_ADDR_X", "ULONG", -999, -999, {}},
        {"SRC_ADDR_Y", "SLONG", -999, -999, {}},
    };
    for (const Expected& row : rows) {
      SCOPED_TRACE(row.name);
      const QVCDDObject c = Component("Map", row.name);
      // Components point at the module's shared base typedefs instead of owning types of their
      // own.
      EXPECT_EQ(TypeOf(c), Typedef(row.type).GetHandle());
      EXPECT_EQ(UInt(c, "AddressMode"), row.address_mode);
      EXPECT_EQ(Int(c, "Deposit"), row.deposit);
      EXPECT_EQ(ArrayWidth(c), row.width);
      EXPECT_EQ(Int(c, "Volatile"), 1);
      EXPECT_EQ(Int(c, "Const"), 1);
      EXPECT_EQ(Text(c, "Description"), "Type created from ASAP2 RECORD_LAYOUT");
    }
    EXPECT_EQ(Int(Component("Map", "FNC_VALUES"), "Deposit"), 4);
  }
}

TEST_F(RecordLayouts, FunctionValueDepositsFollowTheIndexMode) {
  ASSERT_TRUE(Import(Layout("Col", "FNC_VALUES 1 UBYTE COLUMN_DIR DIRECT\n") +
                     Layout("AltX", "FNC_VALUES 1 UBYTE ALTERNATE_WITH_X DIRECT\n") +
                     Layout("AltY", "FNC_VALUES 1 UBYTE ALTERNATE_WITH_Y DIRECT\n")));
  // COLUMN_DIR deposits 8, ALTERNATE_WITH_X 16 and ALTERNATE_WITH_Y 32. DIRECT gives address mode
  // 1, and with no fixed count no width is set.
  EXPECT_EQ(Int(Component("Col", "FNC_VALUES"), "Deposit"), 8);
  EXPECT_EQ(UInt(Component("Col", "FNC_VALUES"), "AddressMode"), 1);
  EXPECT_EQ(ArrayWidth(Component("Col", "FNC_VALUES")), std::vector<double>{});
  EXPECT_EQ(Int(Component("AltX", "FNC_VALUES"), "Deposit"), 16);
  EXPECT_EQ(Int(Component("AltY", "FNC_VALUES"), "Deposit"), 32);
}

// Positions must run from 0 or 1 without gap or repeat; nothing is made
// otherwise, and no "incomplete" or "deleted" message follows.
TEST_F(RecordLayouts, PositionsThatAreNotARunRefuseTheLayout) {
  const struct {
    const char* body;
    int number;
    const char* text2;
  } cases[] = {
      {"FNC_VALUES 1 UBYTE COLUMN_DIR DIRECT\nAXIS_PTS_X 3 UBYTE INDEX_INCR DIRECT\n", 8487, ""},
      {"FNC_VALUES 1 UBYTE COLUMN_DIR DIRECT\nAXIS_PTS_X 1 UBYTE INDEX_INCR DIRECT\n", 8487, ""},
      {"FNC_VALUES 2 UBYTE COLUMN_DIR DIRECT\nAXIS_PTS_X 3 UBYTE INDEX_INCR DIRECT\n", 8487, ""},
      {"FNC_VALUES 1 UBYTE COLUMN_DIR DIRECT\nRESERVED -1 BYTE\n", 8488, "RESERVED"},
      {"NO_AXIS_PTS_X -2 UBYTE\n", 8488, "NO_AXIS_PTS_X"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    // Clears the messages so that each case's checks see only its own import.
    QvDDClearMessages();
    ASSERT_TRUE(Import(Layout("Bad", c.body)));
    EXPECT_THAT(Texts(c.number), ElementsAre(std::string("Bad|") + c.text2));
    EXPECT_THAT(MessagesNumbered(8552), IsEmpty());
    EXPECT_THAT(MessagesNumbered(8554), IsEmpty());
    EXPECT_FALSE(Typedef("Bad").IsValid());
    // Renews the dictionary so that the next case's "Bad" starts from nothing.
    ASSERT_EQ(QvDDNew(), DD_OK);
  }
}

// RESERVED parts are named in position order, each with the size of its own
// entry, whatever order the file lists them in.
TEST_F(RecordLayouts, ReservedPartsAreNumberedAndKeepTheirOwnSizes) {
  // The file lists RESERVED at positions 4, 2 and 3. In position order, 2 LONG becomes RESERVED
  // (ULONG), 3 BYTE becomes RESERVED__1 (UBYTE) and 4 WORD becomes RESERVED__2 (UWORD).
  ASSERT_TRUE(Import(Layout("Gaps",
                            "FNC_VALUES 1 UBYTE COLUMN_DIR DIRECT\nRESERVED 4 WORD\n"
                            "RESERVED 2 LONG\nRESERVED 3 BYTE\n")));
  EXPECT_THAT(Components("Gaps"),
              ElementsAre("FNC_VALUES", "RESERVED", "RESERVED__1", "RESERVED__2"));
  EXPECT_EQ(TypeOf(Component("Gaps", "RESERVED")), Typedef("ULONG").GetHandle());
  EXPECT_EQ(TypeOf(Component("Gaps", "RESERVED__1")), Typedef("UBYTE").GetHandle());
  EXPECT_EQ(TypeOf(Component("Gaps", "RESERVED__2")), Typedef("UWORD").GetHandle());
}

// The axis of an axis point table's layout moves to the X slots together
// with its fixed count and source address; two axes refuse the layout.
TEST_F(RecordLayouts, AxisOfAnAxisPointLayoutMovesToXWithItsParts) {
  // In "OnY" the Y count, axis, source address and FIX_NO_AXIS_PTS_Y 6 all land in the X slots;
  // the axis keeps its SWORD type and gets width {6}. "Two" has both an X and a Y axis.
  ASSERT_TRUE(Import(Layout("OnY",
                            "NO_AXIS_PTS_Y 1 UWORD\nAXIS_PTS_Y 2 SWORD INDEX_INCR DIRECT\n"
                            "SRC_ADDR_Y 3 ULONG\nFIX_NO_AXIS_PTS_Y 6\n") +
                     Layout("Two",
                            "AXIS_PTS_X 1 UBYTE INDEX_INCR DIRECT\n"
                            "AXIS_PTS_Y 2 UBYTE INDEX_INCR DIRECT\n"
                            "NO_AXIS_PTS_X 3 UBYTE\nNO_AXIS_PTS_Y 4 UBYTE\n")));
  EXPECT_THAT(Components("OnY"), ElementsAre("NO_AXIS_PTS_X", "AXIS_PTS_X", "SRC_ADDR_X"));
  EXPECT_EQ(ArrayWidth(Component("OnY", "AXIS_PTS_X")), std::vector<double>{6});
  EXPECT_EQ(TypeOf(Component("OnY", "AXIS_PTS_X")), Typedef("SWORD").GetHandle());
  EXPECT_THAT(Texts(8491), ElementsAre("Two|AXIS_PTS_X/_Y/_Z"));
  EXPECT_FALSE(Typedef("Two").IsValid());
}

// Every keyword and value the dictionary cannot hold is reported, in order,
// before the layout is dropped.
TEST_F(RecordLayouts, EveryRefusedKeywordAndValueIsReported) {
  ASSERT_TRUE(Import(Layout("Rich",
                            "FNC_VALUES 1 A_UINT64 ALTERNATE_CURVES DIRECT\n"
                            "IDENTIFICATION 2 UWORD\nSHIFT_OP_X 3 UBYTE\nDIST_OP_Z 4 UBYTE\n"
                            "AXIS_PTS_X 5 UBYTE INDEX_DECR PLONGLONG\n"
                            "SRC_ADDR_Y 6 FLOAT16_IEEE\nFIX_NO_AXIS_PTS_X 0\n")));
  // Reports come grouped, not in file order: first the unsupported keywords, then bad values per
  // part. These are the FNC_VALUES index mode and type, the AXIS_PTS_X address type, the zero
  // fixed count, the SRC_ADDR_Y type and finally the AXIS_PTS_X index mode.
  EXPECT_THAT(
      Texts(8421),
      ElementsAre("RECORD_LAYOUT 'Rich': keyword 'IDENTIFICATION'|No typedef created.",
                  "RECORD_LAYOUT 'Rich': keyword 'SHIFT_OP_X'|No typedef created.",
                  "RECORD_LAYOUT 'Rich': keyword 'DIST_OP_Z'|No typedef created.",
                  "RECORD_LAYOUT 'Rich': keyword 'FNC_VALUES ALTERNATE_CURVES'|No typedef created.",
                  "RECORD_LAYOUT 'Rich': keyword 'FNC_VALUES ->A_UINT64'|No typedef created.",
                  "RECORD_LAYOUT 'Rich': keyword 'AXIS_PTS_X ->PLONGLONG'|No typedef created.",
                  "RECORD_LAYOUT 'Rich': keyword 'FIX_NO_AXIS_PTS_X ->0'|No typedef created.",
                  "RECORD_LAYOUT 'Rich': keyword 'SRC_ADDR_Y ->FLOAT16_IEEE'|No typedef created.",
                  "RECORD_LAYOUT 'Rich': keyword 'AXIS_PTS_X ->INDEX_DECR'|No typedef created."));
  EXPECT_FALSE(Typedef("Rich").IsValid());
}

// A layout named like a base typedef gets a suffixed typedef and leaves the
// base typedef alone; a second layout of a taken name is skipped with 8430.
TEST_F(RecordLayouts, NameCollisions) {
  // "UWORD" clashes with a base typedef and becomes UWORD__1. Of the two "Dup" layouts, the first
  // one is kept.
  ASSERT_TRUE(Import(Layout("UWORD", "FNC_VALUES 1 UWORD COLUMN_DIR DIRECT\n") +
                     Layout("Dup", "FNC_VALUES 1 UBYTE COLUMN_DIR DIRECT\n") +
                     Layout("Dup", "FNC_VALUES 1 SBYTE COLUMN_DIR DIRECT\n")));
  // The base typedef keeps its base type 4; the layout did not overwrite it.
  EXPECT_EQ(Int(Typedef("UWORD"), "BaseTypeEnum"), 4);
  EXPECT_THAT(Components("UWORD__1"), ElementsAre("FNC_VALUES"));
  EXPECT_EQ(TypeOf(Component("UWORD__1", "FNC_VALUES")), Typedef("UWORD").GetHandle());
  EXPECT_THAT(Texts(8430), ElementsAre("RECORD_LAYOUT|Dup"));
  // The surviving Dup is the first one (UBYTE), not the skipped SBYTE one.
  EXPECT_EQ(TypeOf(Component("Dup", "FNC_VALUES")), Typedef("UBYTE").GetHandle());
}

TEST_F(RecordLayouts, LayoutWithoutPartsIsAStructureWithoutComponents) {
  // ALIGNMENT_BYTE adds no part, so the layout still becomes a structure (12) but has no
  // components.
  ASSERT_TRUE(Import(Layout("Empty", "ALIGNMENT_BYTE 1\n")));
  EXPECT_EQ(Int(Typedef("Empty"), "BaseTypeEnum"), 12);
  EXPECT_THAT(Components("Empty"), IsEmpty());
}

// Failures of the data dictionary: which layouts are kept, which dropped,
// and the messages that say so.
TEST_F(RecordLayouts, DictionaryFailures) {
  const std::string body = Layout(
      "L", "FNC_VALUES 1 UBYTE COLUMN_DIR DIRECT\nNO_AXIS_PTS_X 2 UBYTE\nFIX_NO_AXIS_PTS_X 3\n");
  // Failures on the structure itself or on a component's existence, type or width drop the layout
  // (8498, 8552, 8554). A failing description, volatile flag or deposit only adds 8552 and keeps
  // it. A failing Create gives 8550 alone.
  const struct {
    const char* op;
    const char* object;
    bool kept;
    std::vector<int> messages;
  } cases[] = {
      {"Create", "L", false, {8550}},
      {"SetBaseTypeEnum", "L", false, {8552, 8554}},
      {"SetDescription", "L", true, {8552}},
      {"CreateComponents", "Components", false, {8498, 8552, 8554}},
      {"AddComponent", "NO_AXIS_PTS_X", false, {8498, 8552, 8554}},
      {"SetType", "FNC_VALUES", false, {8498, 8552, 8554}},
      {"SetArrayWidth", "FNC_VALUES", false, {8498, 8552, 8554}},
      {"SetVolatile", "NO_AXIS_PTS_X", true, {8552}},
      {"SetDeposit", "FNC_VALUES", true, {8552}},
  };
  // Only these numbers are compared, so other messages from the rest of the import do not disturb
  // the list.
  const std::vector<int> numbers = {8421, 8430, 8487, 8488, 8498, 8550, 8552, 8554};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.op) + " " + c.object);
    ASSERT_EQ(QvDDNew(), DD_OK);
    QvDDClearMessages();
    // The fault is matched by operation and object name. It is cleared before the checks so that
    // reading Typedef("L") is not hit.
    QvDDFaultInjectByName(c.op, c.object, DD_ERR_OUT_OF_MEMORY);
    ASSERT_TRUE(Import(body));
    QvDDFaultClear();
    std::vector<int> got;
    for (int n : MessageNumbers())
      if (std::find(numbers.begin(), numbers.end(), n) != numbers.end()) got.push_back(n);
    EXPECT_EQ(got, c.messages);
    EXPECT_EQ(Typedef("L").IsValid(), c.kept);
  }
}

// A failing base typedef stops the MODULE with 8406.
TEST_F(RecordLayouts, BaseTypedefThatCannotBeMadeFailsTheModule) {
  // A single base typedef whose base type cannot be set makes the whole import fail, with exactly
  // one 8406.
  QvDDFaultInjectByName("SetBaseTypeEnum", "SLONG", DD_ERR_OUT_OF_MEMORY);
  EXPECT_FALSE(Import(""));
  EXPECT_THAT(MessagesNumbered(8406), ::testing::SizeIs(1));
}

// The stored descriptions, read as the module-end writers read them: the
// callbacks are called directly with the parser's records.
class LayoutRegistry : public DictionaryTest {
 protected:
  // Resets the run state and project record, then opens the project and MODULE "M" through the
  // same callbacks the parser calls. OnRecordLayout needs a module open to store into.
  void SetUp() override {
    DictionaryTest::SetUp();
    RunState() = A2LRunState();
    ProjectRecord().Clear();
    SetText(ProjectRecord().file_name, "demo.a2l");
    Asap2Project project{};
    ASSERT_EQ(OnProject(&project), 0);
    Asap2Module module{};
    std::strcpy(module.name, "M");
    ASSERT_EQ(OnModule(&module), 0);
  }
  void TearDown() override {
    // Module data is cleared before the base teardown releases the dictionary.
    ClearAllModuleData();
    DictionaryTest::TearDown();
  }
  static Asap2RecordLayout Record(const char* name) {
    Asap2RecordLayout record{};
    // Copies at most size-1 bytes onto the zero-filled record, so the name stays terminated; a
    // longer name is cut short.
    std::strncpy(record.name, name, sizeof record.name - 1);
    return record;
  }
};

TEST_F(LayoutRegistry, AccessorsGiveTheStoredLayoutsInFileOrder) {
  const Asap2RlFncValues fnc{1, 3, 1, 2};   // SWORD ROW_DIR PLONG
  const Asap2RlAxisPts axis_y{1, 6, 0, 3};  // FLOAT32_IEEE INDEX_INCR DIRECT
  const Asap2RlPosType count_y{2, 0};
  const Asap2RlReserved second{4, 0, nullptr};
  // A two-entry RESERVED chain: first points to second, whose null Next ends it.
  const Asap2RlReserved first{3, 2, &second};
  // fix_y is given for Y but read back from slot 0, because the curve's only axis moves to X. The
  // two alignments read back at indices 1 and 4.
  const std::int32_t fix_y = 7, align_word = 2, align_float64 = 8;
  Asap2RecordLayout curve = Record("Curve");
  curve.no_axis_pts[1] = &count_y;
  curve.axis_pts[1] = &axis_y;
  curve.fix_no_axis_pts[1] = &fix_y;
  curve.reserved = &first;
  curve.alignment_word = &align_word;
  curve.alignment_float64 = &align_float64;
  // Layout "SLONG" gets typedef SLONG__1, but FindLayout still finds it by the layout's own name.
  Asap2RecordLayout map = Record("SLONG");  // a base typedef's name
  map.fnc_values = &fnc;
  ASSERT_EQ(OnRecordLayout(&curve), 0);
  ASSERT_EQ(OnRecordLayout(&map), 0);
  // A null record is accepted and adds nothing: the count stays 2.
  ASSERT_EQ(OnRecordLayout(nullptr), 0);

  const QVCASAP2Typedefs& t = Typedefs();
  ASSERT_EQ(t.GetLayoutCount(), 2);
  EXPECT_EQ(t.GetLayout(2), nullptr);
  EXPECT_EQ(t.GetLayout(-1), nullptr);
  const QVCASAP2RecordLayout* c = t.FindLayout("Curve");
  ASSERT_EQ(c, t.GetLayout(0));
  EXPECT_STREQ(c->Name(), "Curve");
  // Lookup is case-sensitive, and a null name finds nothing.
  EXPECT_EQ(t.FindLayout("curve"), nullptr);
  EXPECT_EQ(t.FindLayout(nullptr), nullptr);
  // The axis given only in the Y slot is stored as X, so Y reads back empty.
  ASSERT_NE(c->AxisPtsX(), nullptr);
  EXPECT_EQ(c->AxisPtsY(), nullptr);
  EXPECT_STREQ(c->AxisPtsX()->IndexMode(), "INDEX_INCR");
  EXPECT_EQ(c->AxisPtsX()->AddressMode(), 1);
  // Data type 6 is FLOAT32_IEEE, 4 bytes per DataTypeSize, which gives 32 bits. Below, SWORD (code
  // 3) gives 2 bytes.
  EXPECT_EQ(c->AxisPtsX()->BitSize(), 32);
  EXPECT_EQ(c->NoAxisPtsX()->Position(), 2);
  EXPECT_EQ(c->FixNoAxisPts(0), 7);
  EXPECT_EQ(c->FixNoAxisPts(1), 0);
  ASSERT_NE(c->FirstReserved(), nullptr);
  EXPECT_EQ(c->FirstReserved()->DataType(), 4);
  EXPECT_EQ(c->FirstReserved()->Next()->DataType(), 0);
  EXPECT_EQ(c->FirstReserved()->Next()->Next(), nullptr);
  // Only the word (index 1) and float64 (index 4) alignments were set; the others read as 0.
  const std::int32_t alignments[] = {0, 2, 0, 0, 8};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(c->Alignment(i), alignments[i]) << i;
  // UsesDataType looks at the axis and the RESERVED entries; SWORD (3) appears in neither.
  EXPECT_EQ(c->UsesDataType(6), 1);  // the axis
  EXPECT_EQ(c->UsesDataType(4), 1);  // a RESERVED LONG
  EXPECT_EQ(c->UsesDataType(3), 0);
  const QVCDDObject typedefs = ModuleObjects().typedefs;
  // The stored description keeps the handle of its own dictionary typedef, so writers can reach it
  // without a name lookup.
  EXPECT_EQ(c->TypedefHandle(), typedefs.GetChildByPath("Curve", 1).GetHandle());

  const QVCASAP2RecordLayout* m = t.FindLayout("SLONG");
  ASSERT_EQ(m, t.GetLayout(1));
  EXPECT_EQ(m->TypedefHandle(), typedefs.GetChildByPath("SLONG__1", 1).GetHandle());
  EXPECT_STREQ(m->FncValues()->IndexMode(), "ROW_DIR");
  EXPECT_EQ(m->FncValues()->AddressMode(), 4);
  EXPECT_EQ(m->FncValues()->ByteSize(), 2);
}

TEST_F(LayoutRegistry, BaseTypedefsByListIndexAndByDataType) {
  const QVCASAP2Typedefs& t = Typedefs();
  const QVCDDObject typedefs = ModuleObjects().typedefs;
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(t.GetBaseTypedef(i), typedefs.GetChildByPath(kBaseNames[i], 1).GetHandle()) << i;
  EXPECT_EQ(t.GetBaseTypedef(10), kDDNoHandle);
  EXPECT_EQ(t.GetBaseTypedef(-1), kDDNoHandle);
  // Data-type codes run in a different order from the list: each signed type follows its unsigned
  // one. Codes outside 0..7 have no typedef and size 0.
  const char* const by_code[] = {"UBYTE", "SBYTE", "UWORD",        "SWORD",
                                 "ULONG", "SLONG", "FLOAT32_IEEE", "FLOAT64_IEEE"};
  const int sizes[] = {1, 1, 2, 2, 4, 4, 4, 8};
  for (int code = 0; code < 8; ++code) {
    EXPECT_EQ(t.GetBaseTypedefForDataType(code),
              typedefs.GetChildByPath(by_code[code], 1).GetHandle());
    EXPECT_EQ(QVCASAP2Typedefs::DataTypeSize(code), sizes[code]);
  }
  for (int code : {-1, 8, 9, 10, 11}) {
    EXPECT_EQ(t.GetBaseTypedefForDataType(code), kDDNoHandle) << code;
    EXPECT_EQ(QVCASAP2Typedefs::DataTypeSize(code), 0) << code;
  }
  // The two dummies are the last two list entries, at indices 8 and 9.
  EXPECT_EQ(t.GetFloat64Dummy(), t.GetBaseTypedef(8));
  EXPECT_EQ(t.GetStructDummy(), t.GetBaseTypedef(9));
  // The next MODULE hands out its own base typedefs and no layout of this one.
  Asap2RecordLayout empty = Record("Old");
  ASSERT_EQ(OnRecordLayout(&empty), 0);
  const DDHandle old_ubyte = t.GetBaseTypedef(0);
  // A null module ends "M". Opening "N" then gives fresh base typedefs and an empty layout list,
  // so "Old" is gone.
  ASSERT_EQ(OnModule(nullptr), 0);
  Asap2Module next{};
  std::strcpy(next.name, "N");
  ASSERT_EQ(OnModule(&next), 0);
  EXPECT_NE(t.GetBaseTypedef(0), old_ubyte);
  EXPECT_EQ(t.GetLayoutCount(), 0);
  EXPECT_EQ(t.FindLayout("Old"), nullptr);
}

// When the description cannot be stored, the typedef that no variable could
// find is removed again and the reason reported.
TEST_F(LayoutRegistry, DescriptionThatCannotBeStoredRemovesTheTypedef) {
  Asap2RecordLayout empty = Record("Lost");
  // The out-of-memory fault on DDAPIHeapCalloc makes storing the description fail. OnRecordLayout
  // still returns 0, no layout is counted, the typedef is deleted and 8554 names it.
  QvDDFaultInject("DDAPIHeapCalloc", 1, DD_ERR_OUT_OF_MEMORY);
  ASSERT_EQ(OnRecordLayout(&empty), 0);
  QvDDFaultClear();
  EXPECT_EQ(Typedefs().GetLayoutCount(), 0);
  EXPECT_FALSE(ModuleObjects().typedefs.GetChildByPath("Lost", 1).IsValid());
  EXPECT_THAT(Texts(8554), ElementsAre("Typedef object corresponding to RECORD_LAYOUT |Lost"));
}

}  // namespace
