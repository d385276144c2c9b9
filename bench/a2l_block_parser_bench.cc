// Block parser speed on a large generated A2L file: the block pass reads the
// whole file again at the end of its first MODULE, so its cost adds to every
// import. The file has module-level blocks and many MEASUREMENTs with their
// own IF_DATA, comments and strings.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "a2lblock/qva2lblockparser.h"

namespace {

std::string MakeFile(int measurements) {
  const std::string path =
      (std::filesystem::temp_directory_path() / "a2l_block_parser_bench.a2l").string();
  std::ofstream out(path, std::ios::binary);
  out << "ASAP2_VERSION 1 71\n/begin PROJECT P \"bench\"\n"
         "/begin HEADER \"h\" VERSION \"1\" /end HEADER\n/begin MODULE M \"\"\n"
         "/begin A2ML block \"IF_DATA\" taggedunion { \"XCP\" struct { uint; }; }; /end A2ML\n"
         "/begin MOD_PAR \"mp\" /end MOD_PAR\n/begin IF_DATA XCP 1 /end IF_DATA\n";
  for (int i = 0; i < measurements; ++i) {
    out << "/* measurement " << i << " */\n/begin MEASUREMENT m" << i
        << " \"a \\\"quoted\\\" /end text\" UWORD NO_COMPU_METHOD 0 0 0 65535\n"
           "  ECU_ADDRESS 0x"
        << std::hex << 0x1000 + i * 2 << std::dec
        << "\n  /begin IF_DATA XCP /begin DAQ_EVENT FIXED_EVENT_LIST EVENT 1 /end DAQ_EVENT"
           " /end IF_DATA\n/end MEASUREMENT\n";
  }
  out << "/end MODULE\n/end PROJECT\n";
  return path;
}

void BM_BlockParserParse(benchmark::State& state) {
  const std::string path = MakeFile(static_cast<int>(state.range(0)));
  const auto bytes = std::filesystem::file_size(path);
  QvA2LBlockParser parser;
  for (auto _ : state) {
    if (parser.Parse(path, 0) != QVA2LBlockParserOk) state.SkipWithError("parse failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  std::remove(path.c_str());
}
BENCHMARK(BM_BlockParserParse)->Arg(1000)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace
