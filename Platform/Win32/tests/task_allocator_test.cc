/*
 * Checks the COM task allocator: CoTaskMemRealloc keeps a block's bytes when it grows, frees it at
 * size 0 and allocates when given null, and CoTaskMemAlloc(0) still returns a block.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "qvwin32/com.h"

namespace {

TEST(TaskAllocatorTest, ReallocKeepsContentAndZeroSizeFrees) {
  auto* block = static_cast<char*>(CoTaskMemAlloc(4));
  ASSERT_NE(block, nullptr);
  std::memcpy(block, "abc", 4);
  block = static_cast<char*>(CoTaskMemRealloc(block, 4096));
  ASSERT_NE(block, nullptr);
  EXPECT_STREQ(block, "abc");
  EXPECT_EQ(CoTaskMemRealloc(block, 0), nullptr);  // freed

  void* fresh = CoTaskMemRealloc(nullptr, 16);  // acts as CoTaskMemAlloc
  EXPECT_NE(fresh, nullptr);
  CoTaskMemFree(fresh);
  void* empty = CoTaskMemAlloc(0);  // a distinct block even for no bytes
  EXPECT_NE(empty, nullptr);
  CoTaskMemFree(empty);
  CoTaskMemFree(nullptr);
}

}  // namespace
