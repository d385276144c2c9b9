// The high-resolution performance counter: the monotonic clock in nanoseconds.
#include <time.h>

#include "qvwin32/system.h"

namespace {
// One tick per nanosecond, so a count divided by this frequency gives seconds.
constexpr LONGLONG kNanosecondsPerSecond = 1000000000;
}  // namespace

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
  if (frequency == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  frequency->QuadPart = kNanosecondsPerSecond;
  return TRUE;
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
  if (count == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // Widened before multiplying so the sum is 64-bit; tv_sec 5 and tv_nsec 250000000 give
  // 5250000000.
  count->QuadPart = static_cast<LONGLONG>(now.tv_sec) * kNanosecondsPerSecond + now.tv_nsec;
  return TRUE;
}
