// The paint-message queue: at most one pending WM_PAINT per thread, posted for
// the thread that owns the paint handler (the "window" being painted).
#include <time.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "qvwin32/messages.h"

namespace {

// Number of threads with a paint pending. Read without the lock by
// PeekMessage, so that an empty queue costs one relaxed load.
std::atomic<unsigned> g_pending_count{0};

struct PaintState {
  std::mutex mutex;
  QvPaintHandler handler = nullptr;
  void* context = nullptr;
  std::thread::id owner;                 // thread that installed the handler
  std::vector<std::thread::id> pending;  // threads with a paint pending
};

PaintState& State() {
  static PaintState* state = new PaintState();  // lives to the very end of the process
  return *state;
}

DWORD TickCount() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<DWORD>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

bool InFilter(UINT message, UINT filter_min, UINT filter_max) {
  if (filter_min == 0 && filter_max == 0) return true;
  return message >= filter_min && message <= filter_max;
}

// PeekMessage once some thread has a paint pending; kept out of line so that
// the empty-queue check compiles to a load, a test and a return.
[[gnu::noinline]] BOOL PeekPending(MSG* msg, HWND window, UINT filter_min, UINT filter_max,
                                   UINT remove) {
  if (msg == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Paint messages here belong to no window: a window filter matches none.
  if (window != nullptr || !InFilter(WM_PAINT, filter_min, filter_max)) return FALSE;
  PaintState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  const auto it = std::find(state.pending.begin(), state.pending.end(), std::this_thread::get_id());
  if (it == state.pending.end()) return FALSE;
  *msg = MSG{nullptr, WM_PAINT, 0, 0, TickCount(), POINT{0, 0}};
  if ((remove & PM_REMOVE) != 0) {
    state.pending.erase(it);
    g_pending_count.store(static_cast<unsigned>(state.pending.size()), std::memory_order_release);
  }
  return TRUE;
}

}  // namespace

void QvSetPaintHandler(QvPaintHandler handler, void* context) {
  PaintState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  state.handler = handler;
  state.context = handler != nullptr ? context : nullptr;
  state.owner = handler != nullptr ? std::this_thread::get_id() : std::thread::id();
}

void QvPostPaint() {
  PaintState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  const std::thread::id target =
      state.handler != nullptr ? state.owner : std::this_thread::get_id();
  if (std::find(state.pending.begin(), state.pending.end(), target) != state.pending.end())
    return;  // coalesces with the paint already pending
  state.pending.push_back(target);
  g_pending_count.store(static_cast<unsigned>(state.pending.size()), std::memory_order_release);
}

BOOL PeekMessageA(MSG* msg, HWND window, UINT filter_min, UINT filter_max, UINT remove) {
  if (g_pending_count.load(std::memory_order_relaxed) == 0) return FALSE;
  return PeekPending(msg, window, filter_min, filter_max, remove);
}

BOOL TranslateMessage(const MSG* /*msg*/) {
  return FALSE;  // only key messages translate, and this queue holds paints only
}

LRESULT DispatchMessageA(const MSG* msg) {
  if (msg == nullptr || msg->message != WM_PAINT) return 0;
  QvPaintHandler handler = nullptr;
  void* context = nullptr;
  {
    PaintState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    handler = state.handler;
    context = state.context;
  }
  if (handler != nullptr) handler(context);  // outside the lock: it may post again
  return 0;
}
