// Parsing speed of the ASAP2 parser library on a generated A2L file of 50 MB
// and more, built from the kinds of objects real files hold (conversion
// methods, record layouts, measurements with IF_DATA, maps with axes, axis
// point tables, groups). Every callback is registered as a no-op. The library
// is loaded at run time from the folder of this executable, as the importer
// loads it. Counters: MB/s (bytes_per_second, on CPU time), file size, and how
// much the peak resident memory grew during the parse (to compare with the
// file's own size, which the parser holds while reading). Argument 1 parses on
// the calling thread, 2 ahead on a worker thread (MB/s then on wall time: the
// calling thread's CPU time leaves the worker out).
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// Entry-point types of the library, declared here because the benchmark only
// knows the library by its exported names.
using ParseFn = int (*)(const char* path, int32_t mode, const void* options);
using CleanupFn = void (*)();
using WarningCb = int (*)(int32_t code, const char* text);
using SetModeFn = void (*)(int32_t mode);

std::string ExeDir() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  std::string p(buf, static_cast<size_t>(n));
  return p.substr(0, p.find_last_of('/'));
}

// Peak resident memory (kB) since the last ResetPeak().
long PeakKb() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Writes the generated file once and returns its path and size.
const std::string& GeneratedFile(size_t* size) {
  static std::string path;
  static size_t bytes = 0;
  if (path.empty()) {
    path = "/tmp/asap2_bench_" + std::to_string(getpid()) + ".a2l";
    std::ofstream out(path, std::ios::binary);
    std::string s;
    s.reserve(1 << 20);
    s += "ASAP2_VERSION 1 71\n/begin PROJECT Bench \"generated\"\n/begin HEADER \"h\" VERSION "
         "\"1\" /end HEADER\n"
         "/begin MODULE ECU \"engine\"\n"
         "/begin MOD_COMMON \"\" BYTE_ORDER MSB_LAST ALIGNMENT_BYTE 1 /end MOD_COMMON\n";
    for (int i = 0; i < 50; ++i)
      s += "/begin COMPU_METHOD CM_" + std::to_string(i) +
           " \"conversion\" RAT_FUNC \"%6.2\" \"rpm\" COEFFS 0 1 0 0 0 " + std::to_string(i + 1) +
           " /end COMPU_METHOD\n/begin RECORD_LAYOUT RL_" + std::to_string(i) +
           " FNC_VALUES 1 SWORD ROW_DIR DIRECT AXIS_PTS_X 2 UWORD INDEX_INCR DIRECT /end "
           "RECORD_LAYOUT\n";
    out << s;
    bytes = s.size();
    for (int i = 0; bytes < 52u * 1024 * 1024; ++i) {
      std::string n = std::to_string(i);
      s.clear();
      s += "    /begin MEASUREMENT Engine.Sensor_" + n + ".value \"measured signal number " + n +
           "\"\n      UWORD CM_" + std::to_string(i % 50) +
           " 1 100 -3276.8 3276.7\n      ECU_ADDRESS 0x" + std::to_string(40000000 + i) +
           "\n      FORMAT \"%8.3\"\n      BYTE_ORDER MSB_FIRST\n      /begin IF_DATA ASAP1B_CCP\n"
           "        RASTER 0 1\n        KP_BLOB 0x0 0x" +
           std::to_string(40000000 + i) +
           " 2\n      /end IF_DATA\n    /end MEASUREMENT\n"
           "    /begin CHARACTERISTIC Map_" +
           n + " \"calibration map\" MAP 0x" + std::to_string(50000000 + i) + " RL_" +
           std::to_string(i % 50) +
           " 0 CM_1 0 255\n      /begin AXIS_DESCR STD_AXIS Engine.Sensor_" + n +
           ".value CM_2 8 0 6000\n        FORMAT \"%5.0\"\n      /end AXIS_DESCR\n"
           "      /begin AXIS_DESCR COM_AXIS Load CM_3 6 0 100 AXIS_PTS_REF Axis_" +
           n +
           " /end AXIS_DESCR\n    /end CHARACTERISTIC\n"
           "    /begin AXIS_PTS Axis_" +
           n + " \"\" 0x1000 Load RL_1 0 CM_3 6 0 100 /end AXIS_PTS\n";
      if (i % 100 == 0)
        s += "    /begin GROUP G_" + n + " \"group\" /begin REF_MEASUREMENT Engine.Sensor_" + n +
             ".value /end REF_MEASUREMENT /end GROUP\n";
      out << s;
      bytes += s.size();
    }
    out << "/end MODULE\n/end PROJECT\n";
    bytes += 24;
  }
  *size = bytes;
  return path;
}

struct Library {
  void* handle = nullptr;
  ParseFn parse = nullptr;
  CleanupFn cleanup = nullptr;
  SetModeFn set_mode = nullptr;  // the library's internal switch

  Library() {
    handle = dlopen((ExeDir() + "/libasap2prs.160.so").c_str(), RTLD_NOW);
    if (!handle) return;
    parse = reinterpret_cast<ParseFn>(dlsym(handle, "asap2_parse"));
    cleanup = reinterpret_cast<CleanupFn>(dlsym(handle, "asap2_cleanup"));
    set_mode = reinterpret_cast<SetModeFn>(dlsym(handle, "asap2_set_parse_mode"));
    // Every registration gets a no-op callback of its own signature.
    const char* const kNames[] = {
        "set_cb_warning",        "set_cb_a2ml",           "set_cb_include",
        "set_cb_error",          "set_cb_error_detailed", "set_cb_project",
        "set_cb_module",         "set_cb_if_data",        "set_cb_mod_common",
        "set_cb_mod_par",        "set_cb_record_layout",  "set_cb_compu_method",
        "set_cb_compu_tab",      "set_cb_compu_vtab",     "set_cb_compu_vtab_range",
        "set_cb_unit",           "set_cb_measurement",    "set_cb_axis_pts",
        "set_cb_characteristic", "set_cb_function",       "set_cb_group",
        "set_cb_header",         "set_cb_frame",          "set_cb_user_rights",
        "set_cb_variant_coding", "set_cb_lineinfo"};
    for (const char* name : kNames) {
      auto set = reinterpret_cast<void (*)(int (*)(const void*))>(dlsym(handle, name));
      if (set) set([](const void*) { return 0; });
    }
    auto warn = reinterpret_cast<void (*)(WarningCb)>(dlsym(handle, "set_cb_warning"));
    if (warn) warn([](int32_t, const char*) { return 0; });
  }
};

void BM_Asap2ParseLargeFile(benchmark::State& state) {
  static Library lib;
  if (!lib.parse) {
    state.SkipWithError("libasap2prs.160.so not found beside the benchmark");
    return;
  }
  size_t size = 0;
  const std::string& path = GeneratedFile(&size);
  long growth_kb = 0;
  if (lib.set_mode) lib.set_mode(static_cast<int32_t>(state.range(0)));
  for (auto _ : state) {
    ResetPeak();
    long before = PeakKb();
    int result = lib.parse(path.c_str(), 1, nullptr);
    long after = PeakKb();
    lib.cleanup();
    if (result != 0) state.SkipWithError("parse failed");
    growth_kb = std::max(growth_kb, after - before);
  }
  if (lib.set_mode) lib.set_mode(0);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
  state.counters["file_MB"] = static_cast<double>(size) / (1024.0 * 1024.0);
  state.counters["peak_growth_MB"] = static_cast<double>(growth_kb) / 1024.0;
}
BENCHMARK(BM_Asap2ParseLargeFile)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Asap2ParseLargeFile)
    ->Arg(2)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
