// Writes the generated DBC file of bench/dbc_generator.h:
//   generate_dbc <file> [megabytes, default 21]
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "dbc_generator.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: generate_dbc <file> [megabytes]\n");
    return 2;
  }
  const unsigned long megabytes = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 21;
  std::ofstream out(argv[1], std::ios::binary);
  out << qvbench::GenerateDbc(static_cast<std::size_t>(megabytes) << 20);
  return out ? 0 : 1;
}
