// Data dictionary speed and memory: one million variables with ten properties
// each, written in memory, saved to a file and loaded again.
//
// Counters: writes_per_s (property writes in memory), bytes_per_prop (growth
// of the resident set per property, objects included), saved_props_per_s,
// loaded_props_per_s (an open for reading, which reads the whole file) and
// write_open_s (an open for writing, which reads objects on demand: the
// root only here).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "qvddapi/qvddapi.h"
#include "qvddapi/qvddhost.h"

using namespace qvddapi;

namespace {

constexpr int kVariables = 1000000;
constexpr int kPropsPerVariable = 10;

double ResidentBytes() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// CPU seconds of this process: the machine may be shared, so the rates are
// also reported per CPU second.
double CpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

std::vector<QVCDDVariable> CreateVariables(int n) {
  DDStatus st;
  QVCDDDataDict root(kDDRootHandle);
  QVCDDVariableGroup group =
      root.AddSubsystemObject("bench", &st, 0).AddModule("Module", &st, 0).GetVariables();
  std::vector<QVCDDVariable> vars;
  vars.reserve(n);
  char name[32];
  for (int i = 0; i < n; ++i) {
    std::snprintf(name, sizeof name, "Variable_%07d", i);
    vars.push_back(group.AddVariableObject(name, &st, 0));
  }
  return vars;
}

void WriteProperties(std::vector<QVCDDVariable>& vars) {
  for (std::size_t i = 0; i < vars.size(); ++i) {
    QVCDDVariable& v = vars[i];
    auto n = static_cast<std::uint32_t>(i);
    (void)v.WriteString2DDK("Description", "engine speed signal");
    (void)v.WriteString2DDK("DisplayIdentifier", "n_eng");
    (void)v.WriteDoubleScalar2DDK("Min", -1.0 * n);
    (void)v.WriteDoubleScalar2DDK("Max", 1.0 * n);
    (void)v.WriteUInt32Scalar2DDK("NumberOfBits", 16);
    (void)v.WriteUInt32Scalar2DDK("StartBit", n % 64);
    (void)v.WriteInt32Scalar2DDK("ByteOrder", 1);
    (void)v.WriteInt8Scalar2DDK("Deposit", 0);
    (void)v.WriteDDHandle2DDK("Class", 5);
    (void)v.WriteDDHandle2DDK("Scaling", 7);
  }
}

void BM_MillionVariables(benchmark::State& state) {
  const std::string path = (std::filesystem::temp_directory_path() / "qvdd-bench.qvdd").string();
  for (auto _ : state) {
    std::filesystem::remove(path);
    QvDDNew();
    const double rss0 = ResidentBytes();
    auto t = std::chrono::steady_clock::now();
    std::vector<QVCDDVariable> vars = CreateVariables(kVariables);
    const double create_s = Seconds(t);
    t = std::chrono::steady_clock::now();
    WriteProperties(vars);
    const double write_s = Seconds(t);
    const double rss1 = ResidentBytes();
    const double props = double(kVariables) * kPropsPerVariable;

    t = std::chrono::steady_clock::now();
    double cpu = CpuSeconds();
    if (QvDDSave(path.c_str()) != DD_OK) state.SkipWithError(QvDDLastError());
    const double save_s = Seconds(t);
    const double save_cpu = CpuSeconds() - cpu;
    QvDDClose();
    QvDDOpenOptions read;
    read.write = false;
    t = std::chrono::steady_clock::now();
    cpu = CpuSeconds();
    if (QvDDOpen(path.c_str(), read) != DD_OK) state.SkipWithError(QvDDLastError());
    const double load_s = Seconds(t);
    const double load_cpu = CpuSeconds() - cpu;
    QvDDClose();
    t = std::chrono::steady_clock::now();
    if (QvDDOpen(path.c_str()) != DD_OK) state.SkipWithError(QvDDLastError());
    const double write_open_s = Seconds(t);

    state.counters["objects_per_s"] = kVariables / create_s;
    state.counters["writes_per_s"] = props / write_s;
    state.counters["bytes_per_prop"] = (rss1 - rss0) / props;
    state.counters["saved_props_per_s"] = props / save_s;
    state.counters["loaded_props_per_s"] = props / load_s;
    state.counters["saved_props_per_cpu_s"] = props / save_cpu;
    state.counters["loaded_props_per_cpu_s"] = props / load_cpu;
    state.counters["write_open_s"] = write_open_s;
    QvDDClose();
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_MillionVariables)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// Cost of one property write on a small dictionary (the fault check included).
void BM_PropertyWrite(benchmark::State& state) {
  QvDDNew();
  std::vector<QVCDDVariable> vars = CreateVariables(1000);
  std::size_t i = 0;
  for (auto _ : state) {
    (void)vars[i++ % vars.size()].WriteUInt32Scalar2DDK("NumberOfBits", 16);
  }
  state.SetItemsProcessed(state.iterations());
  QvDDClose();
}
BENCHMARK(BM_PropertyWrite);

// Deleting many children of one parent, as an import does at its end with
// the objects it could not complete: every other variable of a group of
// `range(0)` (front to back) and then the rest (back to front).
void BM_MassDeletion(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    QvDDNew();
    std::vector<QVCDDVariable> vars = CreateVariables(n);
    state.ResumeTiming();
    for (int i = 1; i < n; i += 2) (void)vars[i].Delete();
    for (int i = (n - 1) & ~1; i >= 0; i -= 2) (void)vars[i].Delete();
    state.PauseTiming();
    QvDDClose();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_MassDeletion)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
