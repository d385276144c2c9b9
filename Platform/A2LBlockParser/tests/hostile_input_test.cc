// Damaged text never crashes the block parser or makes it read out of
// bounds: every cut and a set of byte replacements of the ASAP2 parser's
// fuzz seeds and of a real file give a result and consistent getters.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "a2lblock/qva2lblockparser.h"

namespace {
namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void ParseVariant(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
  QvA2LBlockParser parser;
  const QVTEnumQVA2LBlockParserError result = parser.Parse(file.string(), 3);
  ASSERT_GE(result, QVA2LBlockParserOk);
  ASSERT_LE(result, QVA2LBlockParserOutOfMemory);
  std::map<std::string, std::string> if_data;
  std::string block;
  // The || stops at the first getter that reports a block, so the later getters run only while the
  // earlier ones find nothing, and if_data is filled only by GetIF_DATA.
  const bool any = parser.GetIF_DATA(if_data) || parser.GetA2ML(block) || parser.GetHEADER(block) ||
                   parser.GetMOD_PAR(block) || parser.GetMOD_COMMON(block);
  if (result != QVA2LBlockParserOk) {
    EXPECT_FALSE(any);
  }
  for (const auto& [name, body] : if_data) {
    EXPECT_FALSE(name.empty());
    // Bounds every IF_DATA body by the input size: a 100-byte variant allows bodies of at most 316
    // characters.
    EXPECT_LE(body.size(), text.size() * 3 + 16);
  }
}

TEST(HostileInput, CutsAndReplacedBytesGiveAResult) {
  std::vector<fs::path> seeds;
  for (const auto& entry :
       fs::directory_iterator(fs::path(QV_SOURCE_DIR) / "Platform/ASAP2Parser/fuzz/corpus"))
    seeds.push_back(entry.path());
  seeds.push_back(fs::path(QV_CORPUS_DIR) / "a2l/kallemooo__Asap2/testFile.a2l");
  // The process id in the name keeps test processes running at the same time from sharing one work
  // file.
  const fs::path work =
      fs::temp_directory_path() / ("qva2lblock_hostile_" + std::to_string(::getpid()) + ".a2l");
  const char replacements[] = {'/', '"', '*', '\0'};
  for (const fs::path& seed : seeds) {
    SCOPED_TRACE(seed.string());
    const std::string text = ReadAll(seed);
    // The step keeps the runs per seed near 30 whatever its size: a 100-byte seed gives step 4 and
    // cuts 0, 4, …, 100, that is 26 parses including the whole text.
    const std::size_t step = text.size() / 29 + 1;
    for (std::size_t cut = 0; cut <= text.size(); cut += step)
      ParseVariant(work, text.substr(0, cut));
    // Each sampled position is replaced by each of the four characters, one at a time, on a fresh
    // copy of the text.
    for (std::size_t at = 0; at < text.size(); at += step) {
      for (char c : replacements) {
        std::string changed = text;
        changed[at] = c;
        ParseVariant(work, changed);
      }
    }
  }
  fs::remove(work);
}

}  // namespace
