// The numbers the module end computes before it writes them: the bit range
// of a VALUE's function values and the point counts of a CURVE or MAP.
#include <gtest/gtest.h>

#include <memory>

#include "Handlers/axis_description.h"
#include "Handlers/characteristic_writer.h"
#include "Handlers/characteristics.h"
#include "src/asap2_generic.h"

namespace chartest {
namespace {

TEST(CharacteristicRanges, TheBitRangeCoversTheMaskOrTheWholeWidth) {
  const struct {
    std::uint32_t width;
    bool has_mask;
    std::uint32_t mask;
    A2LBitRange expected;
  } cases[] = {
      {8, false, 0, {0, 8, false, false}},
      {8, true, 0, {0, 8, false, false}},  // BIT_MASK 0 is no restriction
      {16, true, 0x0F0, {4, 4, false, false}},
      {16, true, 0x505, {0, 11, true, false}},  // gaps: the span is written
      {32, true, 0x80000000u, {31, 1, false, false}},
      // No set bit inside the width: reported, the whole value is used
      // (never a start bit of -1).
      {8, true, 0x100, {0, 8, true, false}},
      // 64-bit values are used whole; only a mask over them is reported.
      {64, false, 0, {0, 64, false, false}},
      {64, true, 0xFF, {0, 64, false, true}},
  };
  QVCASAP2Generic analyser;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " " << c.has_mask << " " << c.mask);
    const A2LBitRange range = FncValuesBitRange(analyser, c.width, c.has_mask, c.mask);
    EXPECT_EQ(range.start_bit, c.expected.start_bit);
    EXPECT_EQ(range.bit_count, c.expected.bit_count);
    EXPECT_EQ(range.gaps, c.expected.gaps);
    EXPECT_EQ(range.mask_wide, c.expected.mask_wide);
  }
}

std::shared_ptr<const QVCASAP2AxisDescription> AxisWith(std::int32_t max_points) {
  auto axis = std::make_shared<QVCASAP2AxisDescription>();
  axis->max_axis_points = max_points;
  return axis;
}

// The layout's fixed count wins when at least 1; a count below 1 from
// either source fails (8443), as for axis point tables.
TEST(CharacteristicRanges, PointCountsComeFromTheLayoutOrTheAxis) {
  const struct {
    std::int32_t type;
    std::int32_t fix_x, fix_y;
    std::int32_t axis_x, axis_y;  // -1: no axis description
    bool ok;
    std::uint32_t nx, ny;
  } cases[] = {
      {kCharCurve, 0, 0, 5, -1, true, 5, 0},   {kCharCurve, 8, 0, 5, -1, true, 8, 0},
      {kCharCurve, 0, 0, -1, -1, false, 0, 0}, {kCharCurve, 0, 0, 0, -1, false, 0, 0},
      {kCharMap, 8, 4, 5, 6, true, 8, 4},      {kCharMap, 0, 0, 7, 3, true, 7, 3},
      {kCharMap, 0, 4, 7, -1, true, 7, 4},     {kCharMap, 0, 0, 7, 0, false, 7, 0},
      {kCharMap, 0, 0, 7, -1, false, 7, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.fix_x << " " << c.fix_y << " " << c.axis_x
                                    << " " << c.axis_y);
    QVCASAP2RecordLayout layout;
    layout.SetFixNoAxisPts(0, c.fix_x);
    layout.SetFixNoAxisPts(1, c.fix_y);
    QVCASAP2VariableDescription entry;
    entry.object_type = c.type;
    if (c.axis_x >= 0) entry.axis[0] = AxisWith(c.axis_x);
    if (c.axis_y >= 0) entry.axis[1] = AxisWith(c.axis_y);
    A2LCurveWidths widths;
    EXPECT_EQ(CurveOrMapWidths(entry, layout, &widths), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(widths.nx, c.nx);
    EXPECT_EQ(widths.ny, c.ny);
  }
}

}  // namespace
}  // namespace chartest
