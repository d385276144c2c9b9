// End-to-end speed of the DBC import plug-in: a generated DBC file of more
// than 20 MB, built from the kinds of messages and signals real files hold
// (standard and extended identifiers, classic and CAN FD lengths, Intel and
// Motorola signals of 1 to 32 bits, signed values, 64-bit and multiplexed
// signals that the import skips, comments, cycle-time attributes and value
// descriptions), imported through the plug-in's Import into a new dictionary
// which is then saved to a new file. The figure is bytes of DBC per second of
// wall time (a save uses a second thread); the CPU column is the process's
// CPU time, all threads together.
//
// The plug-in is loaded at run time from the folder of this program, as a
// host loads it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "dbc_generator.h"
#include "plugin/plugin_parameter.h"
#include "qvddapi/qvddhost.h"
#include "qvwin32/loader.h"

namespace {

std::string ProgramFolder() {
  char path[4096];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return ".";
  std::string text(path, std::size_t(n));
  return text.substr(0, text.find_last_of('/'));
}

using ImportFunction = int (*)(int, const QVPluginParameter*);

// Imports the generated file `range(0)` MB large; with `save` the dictionary
// is then saved to a new file inside the timing.
void RunImportBench(benchmark::State& state, bool save) {
  HMODULE plugin = LoadLibraryA((ProgramFolder() + "/dbcimport.dll").c_str());
  auto import =
      plugin ? reinterpret_cast<ImportFunction>(GetProcAddress(plugin, "Import")) : nullptr;
  if (import == nullptr) {
    state.SkipWithError("dbcimport not found beside the benchmark: build the target dbcimport");
    return;
  }
  std::string text = qvbench::GenerateDbc(static_cast<std::size_t>(state.range(0)) << 20);
  // Per process: two runs at the same time must not share their files.
  const std::string stem = "/tmp/dbc_import_bench-" + std::to_string(getpid());
  const std::string dbc = stem + ".dbc", dictionary = stem + ".qvdd";
  std::ofstream(dbc, std::ios::binary) << text;
  QVPluginParameter file{};
  file.name = "file";
  file.type = kQVPluginText8;
  file.length = static_cast<std::uint32_t>(dbc.size());
  file.value.pointer = dbc.c_str();

  for (auto _ : state) {
    state.PauseTiming();
    std::remove(dictionary.c_str());
    (void)qvddapi::QvDDNew();
    state.ResumeTiming();
    int result = import(1, &file);
    qvddapi::DDStatus saved = qvddapi::DD_OK;
    if (save) saved = qvddapi::QvDDSave(dictionary.c_str());
    if (result != 1 || saved != qvddapi::DD_OK) {
      state.SkipWithError("the import or the save failed");
      break;
    }
    state.PauseTiming();
    if (save) state.counters["objects"] = double(qvddapi::QvDDLastSaveStats().objects_written);
    qvddapi::QvDDClose();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["MB"] = double(text.size()) / 1e6;
  std::remove(dbc.c_str());
  std::remove(dictionary.c_str());
  FreeLibrary(plugin);
}
// The figure that counts: import and save, end to end.
void BM_DbcImportAndSave(benchmark::State& state) { RunImportBench(state, true); }
BENCHMARK(BM_DbcImportAndSave)
    ->Arg(21)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// The import alone (parser and dictionary in memory), to tell the two apart.
void BM_DbcImportOnly(benchmark::State& state) { RunImportBench(state, false); }
BENCHMARK(BM_DbcImportOnly)
    ->Arg(21)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

}  // namespace
