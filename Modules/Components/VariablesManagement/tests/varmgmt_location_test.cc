// QVGetComponentErrorLocationA/W hand out the library's own path in a buffer
// of 260 characters that the caller frees with CoTaskMemFree.
#include <gtest/gtest.h>

#include <string>

#include "catalogue_test_support.h"

namespace qvcat_test {
namespace {

using LocationA = int (*)(char**);
using LocationW = int (*)(wchar_t**);

class VarMgmtLocation : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(library_.handle(), nullptr);
    ASSERT_NE(location_a_, nullptr);
    ASSERT_NE(location_w_, nullptr);
  }
  LoadedLibrary library_{BuiltLibrary("varmgmtmessages")};
  LocationA location_a_ = library_.Export<LocationA>("QVGetComponentErrorLocationA");
  LocationW location_w_ = library_.Export<LocationW>("QVGetComponentErrorLocationW");
};

TEST_F(VarMgmtLocation, NullArgumentReturnsZero) {
  EXPECT_EQ(location_a_(nullptr), 0);
  EXPECT_EQ(location_w_(nullptr), 0);
}

TEST_F(VarMgmtLocation, HandsOutTheLibrarysPath) {
  const std::string expected = BuiltLibrary("varmgmtmessages").string();
  char* narrow = nullptr;
  EXPECT_EQ(location_a_(&narrow), static_cast<int>(expected.size()));
  ASSERT_NE(narrow, nullptr);
  EXPECT_EQ(std::string(narrow), expected);
  CoTaskMemFree(narrow);

  wchar_t* wide = nullptr;
  EXPECT_EQ(location_w_(&wide), static_cast<int>(expected.size()));
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(std::wstring(wide), QvWiden(expected));
  CoTaskMemFree(wide);
}

// The buffer holds 259 characters and the terminating zero. A longer path
// would come back cut and name another file: the functions return 0 and an
// empty text instead.
TEST(VarMgmtLocationLength, LongestPathFitsLongerOneIsRefused) {
  TempDir base;
  for (const std::size_t length : {std::size_t{259}, std::size_t{260}, std::size_t{400}}) {
    const auto copy = CopyLibraryToPathOfLength("varmgmtmessages", length, base.path());
    LoadedLibrary library(copy);
    ASSERT_NE(library.handle(), nullptr);
    const int expected = length < MAX_PATH ? static_cast<int>(length) : 0;

    char* narrow = nullptr;
    EXPECT_EQ(library.Export<LocationA>("QVGetComponentErrorLocationA")(&narrow), expected)
        << length;
    ASSERT_NE(narrow, nullptr);
    EXPECT_EQ(std::string(narrow), expected ? copy.string() : "") << length;
    CoTaskMemFree(narrow);

    wchar_t* wide = nullptr;
    EXPECT_EQ(library.Export<LocationW>("QVGetComponentErrorLocationW")(&wide), expected) << length;
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(std::wstring(wide), expected ? QvWiden(copy.string()) : L"") << length;
    CoTaskMemFree(wide);
  }
}

}  // namespace
}  // namespace qvcat_test
