// Property values: every type written and read back, value indexes, type
// checks, deletion and the list of names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qvddapi/qvddapi.h"
#include "qvddapi/qvddhost.h"

using namespace qvddapi;

namespace {

// Each test gets a new dictionary holding the application "app". obj_ is a plain QVCDDObject on
// its handle, so the generic property calls can be used.
class Properties : public ::testing::Test {
 protected:
  void SetUp() override {
    QvDDNew();
    DDStatus st;
    QVCDDDataDict root(kDDRootHandle);
    obj_ = QVCDDObject(root.AddApplication("app", &st, 0).GetHandle());
    ASSERT_EQ(st, DD_OK);
  }
  QVCDDObject obj_;
};

TEST_F(Properties, EveryTypeReadsBackAsWritten) {
  // 0 and 255 cover both ends of the byte range.
  const std::uint8_t bytes[] = {0, 1, 255, 7};
  const double array[] = {1.5, -2, 3.25, 4, 5, 6};
  // The list starts with "one", and the empty string added next is kept as its own entry: three in
  // all.
  QVCListOfCharBuffers list("one");
  ASSERT_TRUE(list.AddToTail(""));
  ASSERT_TRUE(list.AddToTail("three"));
  ASSERT_EQ(obj_.WriteString2DDK("s", "text"), DD_OK);
  ASSERT_EQ(obj_.WriteInt8Scalar2DDK("i8", -5), DD_OK);
  ASSERT_EQ(obj_.WriteInt32Scalar2DDK("i32", -70000), DD_OK);
  ASSERT_EQ(obj_.WriteUInt32Scalar2DDK("u32", 0xFFFFFFFFu), DD_OK);
  ASSERT_EQ(obj_.WriteDoubleScalar2DDK("d", 0.1), DD_OK);
  ASSERT_EQ(obj_.WriteDDHandle2DDK("h", 42), DD_OK);
  // The four bytes go to value index 3. Reading index 3 returns them, while index 0 is not found,
  // so each index holds a separate value.
  ASSERT_EQ(obj_.WriteUInt8Vector2DDK("b", bytes, 4, 3), DD_OK);
  ASSERT_EQ(obj_.WriteStringList2DDK("l", &list), DD_OK);
  // 2 rows × 3 columns covers all 6 doubles of the array.
  ASSERT_EQ(obj_.WriteDoubleArray2DDK("a", array, 2, 3), DD_OK);

  char* s = nullptr;
  ASSERT_EQ(obj_.ReadStringFromDDK("s", &s), DD_OK);
  EXPECT_STREQ(s, "text");
  DDAPIHeapFree(s);
  std::int8_t i8;
  ASSERT_EQ(obj_.ReadInt8ScalarFromDDK("i8", &i8), DD_OK);
  EXPECT_EQ(i8, -5);
  std::int32_t i32;
  ASSERT_EQ(obj_.ReadInt32ScalarFromDDK("i32", &i32), DD_OK);
  EXPECT_EQ(i32, -70000);
  std::uint32_t u32;
  ASSERT_EQ(obj_.ReadUInt32ScalarFromDDK("u32", &u32), DD_OK);
  EXPECT_EQ(u32, 0xFFFFFFFFu);
  double d;
  ASSERT_EQ(obj_.ReadDoubleScalarFromDDK("d", &d), DD_OK);
  // Exact equality: 0.1 must come back unchanged, not just close.
  EXPECT_EQ(d, 0.1);
  DDHandle h;
  ASSERT_EQ(obj_.ReadDDHandleFromDDK("h", &h), DD_OK);
  EXPECT_EQ(h, 42u);
  std::uint8_t* b = nullptr;
  std::uint32_t n = 0;
  ASSERT_EQ(obj_.ReadUInt8VectorFromDDK("b", &b, &n, 3), DD_OK);
  // n receives the stored count, 4.
  EXPECT_EQ(std::vector<std::uint8_t>(b, b + n), std::vector<std::uint8_t>(bytes, bytes + 4));
  // Buffers the library returns are freed with DDAPIHeapFree, while lists are released with
  // delete.
  DDAPIHeapFree(b);
  EXPECT_EQ(obj_.ReadUInt8VectorFromDDK("b", &b, &n, 0), DD_ERR_NOT_FOUND);
  QVCListOfCharBuffers* back = nullptr;
  ASSERT_EQ(obj_.ReadStringListFromDDK("l", &back), DD_OK);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetCount(), 3u);
  // The third entry, after "one" and the empty one.
  EXPECT_STREQ(back->GetNext()->GetNext()->GetText(), "three");
  delete back;
  double* values = nullptr;
  std::uint32_t rows, cols;
  ASSERT_EQ(obj_.ReadDoubleArrayFromDDK("a", &values, &rows, &cols), DD_OK);
  EXPECT_EQ(rows, 2u);
  EXPECT_EQ(cols, 3u);
  EXPECT_EQ(std::vector<double>(values, values + 6), std::vector<double>(array, array + 6));
  DDAPIHeapFree(values);
}

TEST_F(Properties, FailuresHaveTheirStatusAndKeepTheOldValue) {
  ASSERT_EQ(obj_.WriteInt32Scalar2DDK("x", 7), DD_OK);
  std::uint32_t u;
  std::int32_t i;
  // An Int32 value read as UInt32 gives a type mismatch rather than a conversion.
  EXPECT_EQ(obj_.ReadUInt32ScalarFromDDK("x", &u), DD_ERR_TYPE_MISMATCH);
  EXPECT_EQ(obj_.ReadUInt32ScalarFromDDK("missing", &u), DD_ERR_NOT_FOUND);
  EXPECT_EQ(obj_.ReadInt32ScalarFromDDK("x", nullptr), DD_ERR_INVALID_ARGUMENT);
  EXPECT_EQ(obj_.WriteInt32Scalar2DDK(nullptr, 1), DD_ERR_INVALID_ARGUMENT);
  EXPECT_EQ(obj_.WriteInt32Scalar2DDK("", 1), DD_ERR_INVALID_ARGUMENT);
  EXPECT_EQ(obj_.WriteUInt8Vector2DDK("v", nullptr, 3), DD_ERR_INVALID_ARGUMENT);
  EXPECT_EQ(QVCDDObject().WriteInt32Scalar2DDK("x", 1), DD_ERR_INVALID_HANDLE);
  // (SIZE_MAX / 2) × 4 exceeds size_t, so the allocation returns null rather than wrapping to a
  // small size.
  EXPECT_EQ(DDAPIHeapCalloc(SIZE_MAX / 2, 4), nullptr);  // the size overflows
  // After all the rejected calls, "x" still holds 7.
  ASSERT_EQ(obj_.ReadInt32ScalarFromDDK("x", &i), DD_OK);
  EXPECT_EQ(i, 7);
  // A write of another type replaces the value.
  ASSERT_EQ(obj_.WriteString2DDK("x", "now text"), DD_OK);
  EXPECT_EQ(obj_.ReadInt32ScalarFromDDK("x", &i), DD_ERR_TYPE_MISMATCH);
}

TEST_F(Properties, DeleteAndListNames) {
  // One name holds two values, at index 0 and index 1.
  ASSERT_EQ(obj_.WriteString2DDK("Data", "a", 0), DD_OK);
  ASSERT_EQ(obj_.WriteString2DDK("Data", "b", 1), DD_OK);
  ASSERT_EQ(obj_.WriteInt8Scalar2DDK("Other", 1), DD_OK);
  QVCListOfCharBuffers* names = nullptr;
  ASSERT_EQ(obj_.GetListOfPropertyNames(&names), DD_OK);
  ASSERT_NE(names, nullptr);
  // Names are listed once per property, not once per index: "Data" then "Other", in order of
  // creation.
  EXPECT_EQ(names->GetCount(), 2u);
  EXPECT_STREQ(names->GetText(), "Data");
  EXPECT_STREQ(names->GetNext()->GetText(), "Other");
  delete names;
  ASSERT_EQ(obj_.DeleteProperty("Data"), DD_OK);
  // A second delete of the same name reports not found.
  EXPECT_EQ(obj_.DeleteProperty("Data"), DD_ERR_NOT_FOUND);
  char* s = nullptr;
  // Deleting "Data" removed index 1 as well as index 0.
  EXPECT_EQ(obj_.ReadStringFromDDK("Data", &s, 1), DD_ERR_NOT_FOUND);
}

}  // namespace
