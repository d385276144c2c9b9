/*
 * Checks the performance counter and file attributes. The counter is expected to tick in
 * nanoseconds, so its frequency is exactly 10^9 and a 2 ms sleep must advance it by at least
 * 2,000,000. FileAttributesTest makes a fresh folder under /tmp before each test, holding one
 * writable and one read-only empty file, and removes the files and the folder after the test.
 */
#include "qvwin32/system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

TEST(PerformanceCounterTest, CountsNanosecondsMonotonically) {
  LARGE_INTEGER frequency{};
  ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
  EXPECT_EQ(frequency.QuadPart, 1000000000);
  LARGE_INTEGER before{};
  LARGE_INTEGER after{};
  ASSERT_TRUE(QueryPerformanceCounter(&before));
  // usleep sleeps at least 2000 microseconds, which is at least 2,000,000 counts at a frequency of
  // 10^9.
  usleep(2000);
  ASSERT_TRUE(QueryPerformanceCounter(&after));
  EXPECT_GE(after.QuadPart - before.QuadPart, 2000000);
  // Both calls return FALSE for a null out pointer instead of writing through it.
  EXPECT_FALSE(QueryPerformanceCounter(nullptr));
  EXPECT_FALSE(QueryPerformanceFrequency(nullptr));
}

class FileAttributesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's of folder_ in place, so from here on folder_ names the created
    // folder for Path and TearDown.
    ASSERT_NE(mkdtemp(folder_), nullptr);
    Write(Path("normal.a2l"));
    Write(Path("readonly.a2l"));
    // Mode 0444 clears every write bit, which GetFileAttributesA must report as
    // FILE_ATTRIBUTE_READONLY.
    ASSERT_EQ(chmod(Path("readonly.a2l").c_str(), 0444), 0);
  }
  void TearDown() override {
    std::remove(Path("normal.a2l").c_str());
    std::remove(Path("readonly.a2l").c_str());
    rmdir(folder_);
  }
  std::string Path(const char* name) const { return std::string(folder_) + "/" + name; }
  static void Write(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "w");
    // An ASSERT here returns only from Write, not from SetUp, but the failure is still recorded
    // for the test.
    ASSERT_NE(file, nullptr);
    std::fclose(file);
  }

  char folder_[32] = "/tmp/qvattrXXXXXX";
};

TEST_F(FileAttributesTest, TellsFoldersReadOnlyAndNormalFiles) {
  // Each call must return exactly one flag: FILE_ATTRIBUTE_DIRECTORY for the folder,
  // FILE_ATTRIBUTE_NORMAL for a writable file.
  EXPECT_EQ(GetFileAttributesA(folder_), FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(GetFileAttributesA(Path("normal.a2l").c_str()), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(GetFileAttributesA(Path("readonly.a2l").c_str()), FILE_ATTRIBUTE_READONLY);
  const std::string wide_path = Path("normal.a2l");
  // The path is plain ASCII, so widening it character by character gives the same path for the W
  // variant.
  EXPECT_EQ(GetFileAttributesW(std::wstring(wide_path.begin(), wide_path.end()).c_str()),
            FILE_ATTRIBUTE_NORMAL);
}

TEST_F(FileAttributesTest, TellsAMissingFileFromAMissingFolder) {
  const struct {
    std::string path;
    DWORD error;
  } cases[] = {
      {Path("absent.a2l"), ERROR_FILE_NOT_FOUND},
      {Path("absent/file.a2l"), ERROR_PATH_NOT_FOUND},
      {Path("normal.a2l/file.a2l"), ERROR_PATH_NOT_FOUND},  // a file on the way
      {"", ERROR_PATH_NOT_FOUND},
  };
  // Only a missing last part in an existing folder gives ERROR_FILE_NOT_FOUND; a missing folder, a
  // file used as a folder and an empty path give ERROR_PATH_NOT_FOUND.
  for (const auto& c : cases) {
    SetLastError(0);
    EXPECT_EQ(GetFileAttributesA(c.path.c_str()), INVALID_FILE_ATTRIBUTES) << c.path;
    EXPECT_EQ(GetLastError(), c.error) << c.path;
  }
  // A null path fails with ERROR_INVALID_PARAMETER rather than a not-found error.
  EXPECT_EQ(GetFileAttributesA(nullptr), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PARAMETER});
}

}  // namespace
