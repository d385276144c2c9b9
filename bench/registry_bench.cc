// The registry file store: querying and setting values in a registry of a few
// thousand values (docs/registry.md, "Locking and concurrency").
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "qvwin32/registry.h"

namespace {

// A registry file of `keys` x 100 text and 100 DWORD values in a fresh folder,
// named by QUORVEL_REGISTRY. Waits until the file has settled (its times are
// older than 2 s), so that reads rely on the file's stamp alone.
class BenchRegistry {
 public:
  explicit BenchRegistry(int keys) {
    std::string pattern = (std::filesystem::temp_directory_path() / "qvregbench-XXXXXX").string();
    folder_ = mkdtemp(pattern.data());
    const std::string path = folder_ + "/registry.reg";
    std::ofstream out(path, std::ios::binary);
    out << "Windows Registry Editor Version 5.00\n";
    for (int k = 0; k < keys; ++k) {
      out << "\n[HKEY_LOCAL_MACHINE\\Software\\Bench\\Key" << k << "]\n";
      for (int v = 0; v < 100; ++v) {
        out << "\"text" << v << "\"=\"some text of a typical length here\"\n";
        out << "\"n" << v << "\"=dword:0000002a\n";
      }
    }
    out.close();
    setenv("QUORVEL_REGISTRY", path.c_str(), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  }
  ~BenchRegistry() { std::filesystem::remove_all(folder_); }

 private:
  std::string folder_;
};

HKEY OpenKey0() {
  HKEY key = nullptr;
  (void)RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Bench\\Key0", 0, KEY_ALL_ACCESS, &key);
  return key;
}

// Arg: number of keys (200 values each).
void BM_QueryDword(benchmark::State& state) {
  BenchRegistry registry(static_cast<int>(state.range(0)));
  HKEY key = OpenKey0();
  for (auto _ : state) {
    DWORD value = 0;
    DWORD size = sizeof value;
    benchmark::DoNotOptimize(
        RegQueryValueExA(key, "n50", nullptr, nullptr, reinterpret_cast<LPBYTE>(&value), &size));
  }
  (void)RegCloseKey(key);
}
BENCHMARK(BM_QueryDword)->Arg(5)->Arg(40);

// Each set changes the value, so each one locks, re-reads, writes and syncs the file.
void BM_SetDword(benchmark::State& state) {
  BenchRegistry registry(static_cast<int>(state.range(0)));
  HKEY key = OpenKey0();
  DWORD value = 0;
  for (auto _ : state) {
    ++value;
    benchmark::DoNotOptimize(
        RegSetValueExA(key, "n50", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4));
  }
  (void)RegCloseKey(key);
}
BENCHMARK(BM_SetDword)->Arg(5)->Arg(40)->Unit(benchmark::kMicrosecond);

}  // namespace
