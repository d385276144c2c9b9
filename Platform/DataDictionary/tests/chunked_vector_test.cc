// The chunked vector of the object store: elements keep their values and
// their addresses as it grows across chunks.
#include "chunked_vector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ChunkedVector, ElementsStayInPlaceAcrossChunks) {
  qvdd::ChunkedVector<std::string> v;
  std::vector<const std::string*> addresses;
  // Past two chunk boundaries; texts longer than a short string own memory.
  constexpr std::size_t kCount = 20000;
  for (std::size_t i = 0; i < kCount; ++i) {
    v.push_back("element number " + std::to_string(i));
    addresses.push_back(&v[i]);
  }
  v.resize(kCount + 5);
  v.resize(3);  // never shrinks
  ASSERT_EQ(v.size(), kCount + 5);
  for (std::size_t i = 0; i < kCount; ++i) {
    EXPECT_EQ(&v[i], addresses[i]) << i;
    EXPECT_EQ(v[i], "element number " + std::to_string(i)) << i;
  }
  EXPECT_TRUE(v[kCount + 4].empty());
  const auto& constant = v;
  EXPECT_EQ(constant[8192], "element number 8192");
}

}  // namespace
