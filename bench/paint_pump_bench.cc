// The paint-message pump that the A2L import runs once per keyword: with
// nothing pending it must cost next to nothing.
#include <benchmark/benchmark.h>

#include "qvwin32/messages.h"

namespace {

void CountPaint(void* context) { ++*static_cast<long*>(context); }

// The importers' pump, exactly as they write it.
void Pump() {
  MSG msg;
  while (PeekMessage(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

void BM_PumpNothingPending(benchmark::State& state) {
  for (auto _ : state) Pump();
}
BENCHMARK(BM_PumpNothingPending);

void BM_PumpOnePaintPending(benchmark::State& state) {
  long paints = 0;
  QvSetPaintHandler(CountPaint, &paints);
  for (auto _ : state) {
    QvPostPaint();
    Pump();
  }
  QvSetPaintHandler(nullptr, nullptr);
  if (paints != static_cast<long>(state.iterations())) state.SkipWithError("paints were lost");
}
BENCHMARK(BM_PumpOnePaintPending);

}  // namespace
