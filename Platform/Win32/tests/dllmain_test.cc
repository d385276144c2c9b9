#include "qvwin32/dllmain.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "test_libraries.h"

namespace {

// The test library's entry point records its calls in the environment, which
// outlives the library.
TEST(DllEntryPointTest, RunsAtLoadAndUnloadWithTheLibrarysOwnHandle) {
  unsetenv("QVTEST_ATTACH_PATH");
  unsetenv("QVTEST_DETACHED");
  HMODULE module = LoadLibraryA("qvtestres.dll");
  ASSERT_NE(module, nullptr);
  char path[4096] = "";
  ASSERT_GT(GetModuleFileNameA(module, path, sizeof path), 0u);
  const char* attached = std::getenv("QVTEST_ATTACH_PATH");
  ASSERT_NE(attached, nullptr);
  EXPECT_EQ(std::string(attached), path);  // `self` was this library's handle
  EXPECT_EQ(std::getenv("QVTEST_DETACHED"), nullptr);

  EXPECT_TRUE(FreeLibrary(module));
  const char* detached = std::getenv("QVTEST_DETACHED");
  ASSERT_NE(detached, nullptr);
  EXPECT_STREQ(detached, "1");
}

}  // namespace
