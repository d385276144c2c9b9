// Writes the generated A2L file of bench/a2l_generator.h:
//   generate_a2l <file> [megabytes, default 50]
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "a2l_generator.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: generate_a2l <file> [megabytes]\n");
    return 2;
  }
  const unsigned long megabytes = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 50;
  std::ofstream out(argv[1], std::ios::binary);
  out << qvbench::GenerateA2L(static_cast<std::size_t>(megabytes) << 20);
  return out ? 0 : 1;
}
