// Replays the fuzzer's seed corpus (Platform/DBCParser/fuzz/corpus): every
// input, hostile ones included, parses to one of the results of a file that
// was read to its end, with every callback installed.
#include <gtest/gtest.h>

#include <filesystem>

#include "callback_dump.h"
#include "dbc/dbcparse.h"

namespace {

TEST(FuzzCorpusTest, EverySeedParsesToAnEnd) {
  std::filesystem::path dir =
      std::filesystem::path(QV_SOURCE_DIR) / "Platform" / "DBCParser" / "fuzz" / "corpus";
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    SCOPED_TRACE(entry.path().filename().string());
    ++seeds;
    dbctest::ParseOutcome out = dbctest::ParseFile(entry.path().string());
    EXPECT_TRUE(out.result == kDBCResultOk || out.result == kDBCResultWarnings ||
                out.result == kDBCResultErrors)
        << out.result;
  }
  EXPECT_GT(seeds, 0);
}

}  // namespace
