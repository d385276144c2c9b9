// The progress line, drawn from the paint handler.
#include "progress_line.h"

#include "qvddapi/qvddhostfast.h"
#include "qvddapi/qvddhost.h"
#include "qvwin32/messages.h"

namespace qvdd_cli {

namespace {
constexpr std::chrono::milliseconds kInterval(250);
}  // namespace

std::uint64_t DictionaryObjectCount() { return qvddapi::QvDDObjectCount(); }

std::string ProgressText(const std::string& label, double seconds, std::uint64_t objects) {
  char text[64];
  // For example, a label "engine.a2l", 2.43 seconds and 15230 objects give "importing engine.a2l
  // 2.4 s  15230 objects".
  std::snprintf(text, sizeof text, "  %.1f s  %llu objects", seconds,
                static_cast<unsigned long long>(objects));
  return "importing " + label + text;
}

ProgressLine::ProgressLine(std::FILE* stream, std::string label, bool enabled,
                           std::uint64_t objects_before, std::chrono::milliseconds delay)
    : stream_(stream),
      label_(std::move(label)),
      enabled_(enabled),
      objects_before_(objects_before),
      start_(std::chrono::steady_clock::now()) {
  // When disabled, no handler is installed and no thread is started. The destructor checks the
  // same flag, so it neither joins nor clears anything.
  if (!enabled_) return;
  QvSetPaintHandler(&ProgressLine::OnPaint, this);
  // The timer starts only after the handler is installed, so the first paint it posts finds the
  // handler in place.
  timer_ = std::thread([this, delay] { Tick(delay); });
}

ProgressLine::~ProgressLine() {
  if (!enabled_) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // `stop_` is set under the mutex so that Tick's wait predicate sees it; the notify then wakes
    // either of its waits.
    stop_ = true;
  }
  wake_.notify_all();
  // Joining first ensures that no paint is posted after the handler is removed and the queue
  // drained below.
  timer_.join();
  QvSetPaintHandler(nullptr, nullptr);
  // A paint posted after the import's last pump must not reach a later
  // handler: take it off the queue.
  MSG msg;
  while (PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) {
  }
  if (draws_ > 0) {
    // Returns to column 0 and erases the line, so later output starts where the progress line was.
    std::fputs("\r\033[K", stream_);
    std::fflush(stream_);
  }
}

void ProgressLine::Tick(std::chrono::milliseconds delay) {
  std::unique_lock<std::mutex> lock(mutex_);
  // The first wait returns true when stopped within `delay`, so a short import posts nothing.
  // After that, one paint is posted per kInterval until stopped.
  if (wake_.wait_for(lock, delay, [this] { return stop_; })) return;
  do QvPostPaint();
  while (!wake_.wait_for(lock, kInterval, [this] { return stop_; }));
}

// Runs on the importing thread, from its message pump, and not on the timer thread, so the stream
// and `draws_` are touched only there.
void ProgressLine::OnPaint(void* context) {
  auto* self = static_cast<ProgressLine*>(context);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - self->start_).count();
  const std::uint64_t now = DictionaryObjectCount();
  // Clamped to 0 when the count falls below the starting count, so the unsigned subtraction cannot
  // wrap.
  const std::uint64_t created = now > self->objects_before_ ? now - self->objects_before_ : 0;
  std::fprintf(self->stream_, "\r\033[K%s", ProgressText(self->label_, seconds, created).c_str());
  std::fflush(self->stream_);
  ++self->draws_;
}

}  // namespace qvdd_cli
