// libFuzzer target of the A2L block parser: each input is written to a file
// of this process and parsed with a few lines, and every getter is called.
// Seeds: Platform/ASAP2Parser/fuzz/corpus (replayed by the normal tests in
// tests/hostile_input_test.cc).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

#include "a2lblock/qva2lblockparser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/a2lblock_fuzz_" + std::to_string(::getpid()) + ".a2l";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return 0;
  if (size > 0) (void)std::fwrite(data, 1, size, file);
  std::fclose(file);
  QvA2LBlockParser parser;
  for (unsigned int line : {0u, 3u}) {
    (void)parser.Parse(path, line);
    std::map<std::string, std::string> if_data;
    std::string text;
    (void)parser.GetIF_DATA(if_data);
    (void)parser.GetMOD_PAR(text);
    (void)parser.GetMOD_COMMON(text);
    (void)parser.GetA2ML(text);
    (void)parser.GetHEADER(text);
  }
  return 0;
}
