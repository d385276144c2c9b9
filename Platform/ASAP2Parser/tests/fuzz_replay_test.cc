// Replays the seed corpus of the fuzz target through the same entry function.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "asap2/asap2_api.h"
#include "../fuzz/asap2_fuzz_entry.h"

namespace {

TEST(FuzzReplay, SeedCorpusParsesWithoutCrashing) {
  namespace fs = std::filesystem;
  int files = 0;
  for (const auto& entry : fs::directory_iterator(ASAP2_FUZZ_CORPUS)) {
    SCOPED_TRACE(entry.path().string());
    std::ifstream in(entry.path(), std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int result = Asap2FuzzOne(reinterpret_cast<const uint8_t*>(data.data()), data.size());
    // Any result from kAsap2Ok to kAsap2BadArgument passes. A crash or an out-of-range code fails.
    EXPECT_GE(result, kAsap2Ok);
    EXPECT_LE(result, kAsap2BadArgument);
    std::string name = entry.path().filename().string();
    // These four seeds must also parse completely, not merely survive.
    if (name == "minimal.a2l" || name == "a2ml_ifdata.a2l" || name == "habits.a2l" ||
        name == "utf16.a2l") {
      EXPECT_EQ(result, kAsap2Ok);
    }
    ++files;
  }
  // Fails if the corpus directory holds no files, so the test cannot pass vacuously.
  EXPECT_GT(files, 0);
}

}  // namespace
