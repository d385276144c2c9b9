// AlignmentDiffers: a record layout conflicts with the module's alignments
// only for an alignment it gives (> 0) that differs from the module's, and
// only when it uses a data type of that alignment.
#include <gtest/gtest.h>

#include <memory>

#include "Handlers/mod_common.h"
#include "Handlers/record_layout.h"

namespace {

// Parser data type codes.
constexpr std::int32_t kUByte = 0, kSWord = 3, kULong = 4, kFloat32 = 6, kFloat64 = 7;

// A layout whose FNC_VALUES use `data_type`, with alignment `which` := `value`.
std::unique_ptr<QVCASAP2RecordLayout> Layout(std::int32_t data_type, int which,
                                             std::int32_t value) {
  auto layout = std::make_unique<QVCASAP2RecordLayout>();
  layout->SetPart(A2LLayoutPart::kFncValues,
                  std::make_unique<QVCASAP2RecordLayoutComp>(data_type, 1, "ROW_DIR", 1));
  if (value != 0) layout->SetAlignment(which, value);
  return layout;
}

TEST(AlignmentDiffers, OnlyAGivenDifferentAlignmentOfAUsedDataTypeDiffers) {
  QVCASAP2ModCommon settings;  // defaults 1, 2, 4, 4, 4
  const struct {
    std::int32_t data_type;
    int which;
    std::int32_t value;  // 0: the layout gives no alignment
    int expected;
  } cases[] = {
      {kFloat64, kAlignFloat64, 8, 1},  // module 4: differs
      {kFloat32, kAlignFloat64, 8, 0},  // no FLOAT64_IEEE part
      {kFloat64, kAlignFloat64, 4, 0},  // equal to the module's
      {kFloat64, kAlignFloat64, 0, 0},  // not given
      {kUByte, kAlignByte, 2, 1},      {kSWord, kAlignWord, 1, 1},      {kSWord, kAlignLong, 2, 0},
      {kULong, kAlignLong, 8, 1},      {kFloat32, kAlignFloat32, 2, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "type " << c.data_type << ", alignment " << c.which << " = " << c.value);
    EXPECT_EQ(settings.AlignmentDiffers(Layout(c.data_type, c.which, c.value).get()), c.expected);
  }
  EXPECT_EQ(settings.AlignmentDiffers(nullptr), 0);
}

TEST(AlignmentDiffers, ReservedPartsCountAndTheModuleValuesApply) {
  QVCASAP2ModCommon settings;
  auto layout = Layout(kUByte, kAlignWord, 4);
  EXPECT_EQ(settings.AlignmentDiffers(layout.get()), 0);  // no word part yet
  layout->AppendReserved(std::make_unique<QVCASAP2RecordLayoutComp>(2, 2, nullptr, 1));
  EXPECT_EQ(settings.AlignmentDiffers(layout.get()), 1);  // a RESERVED WORD uses UWORD

  // MOD_COMMON ALIGNMENT_WORD 4 makes the same layout agree.
  const std::int32_t four = 4;
  Asap2ModCommon record{};
  record.alignment_word = &four;
  (void)settings.ReadModCommon(&record);
  EXPECT_EQ(settings.AlignmentDiffers(layout.get()), 0);
  settings.ResetSettings();
  EXPECT_EQ(settings.AlignmentDiffers(layout.get()), 1);
}

}  // namespace
