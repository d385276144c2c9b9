// The progress line of a long import: "importing engine.a2l  2.4 s  15230
// objects" on one terminal line, redrawn about four times a second.
//
// The importers call the Windows message pump of their thread (PeekMessage
// and DispatchMessage for WM_PAINT) between keywords. While a ProgressLine
// is alive it is the process's paint handler, and a timer thread posts a
// paint request at each interval, so the line is drawn on the importing
// thread, inside the importer, whenever the importer lets it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

namespace qvdd_cli {

// The text of the line (without the carriage return).
std::string ProgressText(const std::string& label, double seconds, std::uint64_t objects);

class ProgressLine {
 public:
  // Draws on `stream` only when `enabled` (the caller checks it is a
  // terminal); the first line appears after `delay`, so short imports show
  // none. `objects_before` is the object count the progress counts from.
  ProgressLine(std::FILE* stream, std::string label, bool enabled, std::uint64_t objects_before,
               std::chrono::milliseconds delay = std::chrono::milliseconds(500));
  // Stops the timer, removes the handler and clears the line if one was drawn.
  ~ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // Number of times the line was drawn.
  int draws() const { return draws_; }

 private:
  static void OnPaint(void* self);
  void Tick(std::chrono::milliseconds delay);

  std::FILE* stream_;
  std::string label_;
  bool enabled_;
  std::uint64_t objects_before_;
  std::chrono::steady_clock::time_point start_;
  int draws_ = 0;

  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::thread timer_;
};

// Total number of objects in the current dictionary.
std::uint64_t DictionaryObjectCount();

}  // namespace qvdd_cli
