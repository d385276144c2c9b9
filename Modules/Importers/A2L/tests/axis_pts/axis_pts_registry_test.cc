// The registry entry the AXIS_PTS callback records for the module end and for
// the characteristics that share the table.
#include <gmock/gmock.h>

#include <cstring>

#include "module_end_fixture.h"
#include "src/handler_instances.h"

using namespace qvddapi;

namespace axistest {
namespace {

using AxisPtsRegistryTest = ModuleEndTest;

// strncpy leaves the last byte untouched, and the value-initialized record holds 0 there, so the
// field stays terminated even when the text is cut short.
void SetText(char (&field)[kAsap2NameSize], const char* text) {
  std::strncpy(field, text, sizeof field - 1);
}

// Two records: one without format, deposit mode or byte order, one with all three, checked against
// the entry the callback stores.
TEST_F(AxisPtsRegistryTest, EntryHoldsTheTablesNamesObjectsAndFlags) {
  const struct {
    const char* name;
    const char* format;
    bool deposit;
    bool byte_order;
    // A missing format is stored as "NONE"; a given one gains a trailing "f".
    std::string stored_format;
  } cases[] = {
      {"Plain", nullptr, false, false, "NONE"},
      {"Own", "%6.2", true, true, "%6.2f"},
  };
  const std::int32_t absolute = 0;
  const std::int32_t msb_first = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Value initialization zeroes the name arrays and leaves every pointer null unless set below.
    Asap2AxisPts record{};
    SetText(record.name, c.name);
    SetText(record.input_quantity, "N");
    SetText(record.deposit, "RL");
    SetText(record.conversion, "CM");
    record.address = 0x1234;
    record.max_axis_points = 12;
    record.format = c.format;
    record.deposit_mode = c.deposit ? &absolute : nullptr;
    record.byte_order = c.byte_order ? &msb_first : nullptr;
    // Entries stay across cases until ClearModuleData, so the new entry is found at the old count.
    const int before = AxisPts().GetEntryCount();
    EXPECT_EQ(AxisPts().OnAxisPts(&record), 0);
    ASSERT_EQ(AxisPts().GetEntryCount(), before + 1);
    const QVCASAP2VariableDescription* entry = AxisPts().GetEntry(before);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->name, c.name);
    EXPECT_EQ(entry->input_quantity, "N");
    EXPECT_EQ(entry->deposit_name, "RL");
    EXPECT_EQ(entry->conversion_name, "CM");
    EXPECT_EQ(entry->format, c.stored_format);
    EXPECT_EQ(entry->ecu_address, 0x1234u);
    EXPECT_EQ(entry->max_axis_points, 12);
    // Both cases give object type 1 and axis table 1.
    EXPECT_EQ(entry->object_type, 1);
    EXPECT_EQ(entry->axis_table, 1);
    // Each flag is 1 when the record has no setting of its own.
    EXPECT_EQ(entry->no_deposit_mode, c.deposit ? 0 : 1);
    EXPECT_EQ(entry->module_byte_order, c.byte_order ? 0 : 1);
    EXPECT_TRUE(QVCDDVariable(entry->variable).IsValid());
    EXPECT_TRUE(QVCDDSymbol(entry->symbol).IsValid());
    // The entry's axis_pts_x handle is the AXIS_PTS_X child of its components.
    EXPECT_EQ(Child(entry->components, "AXIS_PTS_X"), entry->axis_pts_x);
    EXPECT_EQ(Int32(entry->value_block, "BlockType"), 209);
    // The value block's Value variable refers to the table's own variable.
    EXPECT_EQ(RefName(Child(entry->value_block, "Value"), "VariableRef"), c.name);
  }
  // Indices outside 0 to count-1 give null rather than an entry.
  EXPECT_EQ(AxisPts().GetEntry(-1), nullptr);
  EXPECT_EQ(AxisPts().GetEntry(AxisPts().GetEntryCount()), nullptr);
  EXPECT_EQ(AxisPts().OnAxisPts(nullptr), 0);
  AxisPts().ClearModuleData();
  EXPECT_EQ(AxisPts().GetEntryCount(), 0);
}

}  // namespace
}  // namespace axistest
