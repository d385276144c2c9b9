// End-to-end speed of the A2L import plug-in: a generated A2L file of about
// 20 MB (one MODULE with COMPU_METHODs, RECORD_LAYOUTs, MEASUREMENTs with
// IF_DATA, CHARACTERISTICs and FUNCTIONs, as real ECU descriptions hold
// them) imported through the plug-in's Import into a new dictionary. Every
// keyword passes the plug-in's callbacks, paint pump included. The figure is
// bytes of A2L per second. A second case imports 100000 MEASUREMENTs (items
// per second). A third case imports a 50 MB file with every object kind
// (bench/a2l_generator.h) and saves the dictionary: the whole import as the
// host runs it.
//
// The plug-in and the parser library are loaded at run time from the folder
// of this program, as a host loads them.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "a2l_generator.h"
#include "plugin/plugin_parameter.h"
#include "qvddapi/qvddhost.h"
#include "qvwin32/loader.h"

namespace {

void AppendObjects(unsigned n, std::string& out) {
  char text[2048];
  std::snprintf(text, sizeof text,
                "    /begin COMPU_METHOD CM_%05u \"conversion %u\"\n"
                "      RAT_FUNC \"%%8.3\" \"km/h\"\n"
                "      COEFFS 0 1 %u 0 0 %u\n    /end COMPU_METHOD\n"
                "    /begin MEASUREMENT Signal_%05u \"measured value %u of the engine\"\n"
                "      UWORD CM_%05u 0 0 0 65535\n      ECU_ADDRESS 0x%08X\n"
                "      FORMAT \"%%6.2\"\n      BYTE_ORDER MSB_LAST\n"
                "      /begin IF_DATA ASAP1B_CCP\n        RASTER 0x01\n"
                "      /end IF_DATA\n    /end MEASUREMENT\n"
                "    /begin CHARACTERISTIC Param_%05u \"calibration value %u\"\n"
                "      VALUE 0x%08X RL_UWORD 0 CM_%05u 0 65535\n"
                "      FORMAT \"%%5.1\"\n    /end CHARACTERISTIC\n"
                "    /begin FUNCTION Fn_%05u \"function %u\"\n"
                "      /begin DEF_CHARACTERISTIC Param_%05u\n      /end DEF_CHARACTERISTIC\n"
                "      /begin OUT_MEASUREMENT Signal_%05u\n      /end OUT_MEASUREMENT\n"
                "    /end FUNCTION\n",
                n, n, 1 + n % 7, 1 + n % 3, n, n, n, 0x40000000u + 2 * n, n, n, 0x50000000u + 2 * n,
                n, n, n, n, n);
  out += text;
}

std::string GenerateA2L(std::size_t min_bytes) {
  std::string out =
      "ASAP2_VERSION 1 61\n/begin PROJECT Bench \"generated\"\n"
      "  /begin HEADER \"bench\"\n    VERSION \"1.0\"\n  /end HEADER\n"
      "  /begin MODULE Engine \"generated engine ECU\"\n"
      "    /begin RECORD_LAYOUT RL_UWORD\n      FNC_VALUES 1 UWORD COLUMN_DIR DIRECT\n"
      "    /end RECORD_LAYOUT\n";
  for (unsigned n = 0; out.size() < min_bytes; ++n) AppendObjects(n, out);
  return out + "  /end MODULE\n/end PROJECT\n";
}

// One MODULE with 100000 MEASUREMENTs (as the largest ECU descriptions hold)
// over 16 COMPU_METHODs, with bit masks, formats, byte orders, arrays and
// read-write flags mixed, so each option of the handler is exercised.
std::string GenerateMeasurementA2L(unsigned count) {
  std::string out =
      "ASAP2_VERSION 1 61\n/begin PROJECT Bench \"generated\"\n"
      "  /begin MODULE Engine \"generated engine ECU\"\n";
  char text[1024];
  for (unsigned n = 0; n < 16; ++n) {
    std::snprintf(text, sizeof text,
                  "    /begin COMPU_METHOD CM_%02u \"\" RAT_FUNC \"%%8.3\" \"rpm\"\n"
                  "      COEFFS 0 1 %u 0 0 1\n    /end COMPU_METHOD\n",
                  n, n + 1);
    out += text;
  }
  for (unsigned n = 0; n < count; ++n) {
    std::snprintf(text, sizeof text,
                  "    /begin MEASUREMENT Signal_%06u \"measured value %u\"\n"
                  "      %s CM_%02u 1 0 0 65535\n      ECU_ADDRESS 0x%08X\n%s%s%s"
                  "    /end MEASUREMENT\n",
                  n, n, n % 3 == 0 ? "UBYTE" : "UWORD", n % 16, 0x40000000u + 2 * n,
                  n % 4 == 0 ? "      BIT_MASK 0x0F\n" : "",
                  n % 2 == 0 ? "      FORMAT \"%6.2\"\n      BYTE_ORDER MSB_FIRST\n" : "",
                  n % 5 == 0 ? "      MATRIX_DIM 4 2 1\n      READ_WRITE\n" : "");
    out += text;
  }
  return out + "  /end MODULE\n/end PROJECT\n";
}

using ImportFn = int (*)(int, const QVPluginParameter*);

// Imports `text` through the plug-in once per iteration into a new dictionary;
// with `save`, the dictionary is then saved to a new file.
void RunImportBench(benchmark::State& state, const std::string& text, bool save = false) {
  HMODULE plugin = LoadLibraryA("a2limport.dll");
  const auto import =
      plugin ? reinterpret_cast<ImportFn>(GetProcAddress(plugin, "Import")) : nullptr;
  if (import == nullptr) {
    state.SkipWithError("a2limport.dll not found beside the benchmark");
    return;
  }
  char path[] = "/tmp/a2l-import-bench-XXXXXX.a2l";
  const int fd = mkstemps(path, 4);
  if (fd < 0) {
    state.SkipWithError("no temporary file");
    FreeLibrary(plugin);
    return;
  }
  close(fd);
  std::ofstream(path, std::ios::binary) << text;

  QVPluginParameter parameter{};
  parameter.name = "file";
  parameter.type = kQVPluginText8;
  parameter.length = sizeof path - 1;
  parameter.value.pointer = path;
  for (auto _ : state) {
    state.PauseTiming();
    qvddapi::QvDDNew();
    qvddapi::QvDDClearMessages();
    state.ResumeTiming();
    if (import(1, &parameter) != 1) state.SkipWithError("import failed");
    if (save) {
      const std::string saved = std::string(path) + ".qvdd";
      if (qvddapi::QvDDSave(saved.c_str()) != qvddapi::DD_OK) state.SkipWithError("save failed");
      state.PauseTiming();
      std::remove(saved.c_str());
      state.ResumeTiming();
    }
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
  std::remove(path);
  FreeLibrary(plugin);
}

void BM_A2LImport(benchmark::State& state) { RunImportBench(state, GenerateA2L(20u << 20)); }
BENCHMARK(BM_A2LImport)->Unit(benchmark::kMillisecond)->UseRealTime();

// The figure to read is items per second: MEASUREMENTs imported per second.
void BM_A2LImportMeasurements(benchmark::State& state) {
  constexpr unsigned kCount = 100000;
  RunImportBench(state, GenerateMeasurementA2L(kCount));
  state.SetItemsProcessed(std::int64_t(state.iterations()) * kCount);
}
BENCHMARK(BM_A2LImportMeasurements)->Unit(benchmark::kMillisecond)->UseRealTime();

// Parse, every handler, the module end and the save of a 50 MB file with
// every object kind; the figure is bytes per second.
void BM_A2LImportAllKindsAndSave(benchmark::State& state) {
  RunImportBench(state, qvbench::GenerateA2L(50u << 20), true);
}
BENCHMARK(BM_A2LImportAllKindsAndSave)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
