// Replays the fuzzer's seed corpus (Platform/IFData/fuzz/corpus): every seed,
// hostile ones included, parses or fails cleanly as CCP and as both NUX
// devices, and a model that parsed dumps to a text that parses again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ifdata/ifdata_dump.h"

namespace {

TEST(FuzzSeedTest, EverySeedParsesOrFailsCleanly) {
  std::filesystem::path dir =
      std::filesystem::path(QV_SOURCE_DIR) / "Platform" / "IFData" / "fuzz" / "corpus";
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    SCOPED_TRACE(entry.path().filename().string());
    ++seeds;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string text = bytes.str();
    QVCIFDataCCP ccp;
    QVCIFDataVRA vra;
    QVCIFDataPLO plo;
    std::string dump;
    if (ccp.Parse_IF_DATA(text.c_str()) == 0) {
      ASSERT_EQ(QVDumpIFData(ccp, dump), 0);
      QVCIFDataCCP again;
      EXPECT_EQ(again.Parse_IF_DATA(dump.c_str()), 0) << again.GetParseError();
    } else {
      EXPECT_FALSE(ccp.GetParseError().empty());
    }
    for (QVDDCIFDataNUXBase* nux :
         {static_cast<QVDDCIFDataNUXBase*>(&vra), static_cast<QVDDCIFDataNUXBase*>(&plo)}) {
      if (nux->Parse_IF_DATA(nullptr, text.c_str()) == 0) {
        ASSERT_EQ(QVDumpIFData(*nux, dump), 0);
        EXPECT_EQ(nux->Parse_IF_DATA(nullptr, dump.c_str()), 0) << nux->GetParseError();
      }
    }
  }
  EXPECT_GT(seeds, 0);
}

}  // namespace
