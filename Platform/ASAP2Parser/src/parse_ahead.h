// Parsing ahead: a worker thread lexes and parses while the calling thread
// makes the calls (caller.h) the worker handed over, in file order. Calls and
// the records they point to are written into batches; a batch holds an arena,
// its list of calls and the files closed while it was filled. The worker hands
// a batch over between two blocks once it holds kBatchBytes, and waits while
// kMaxBatches are filled or being called, so a few MB are in flight at most.
// The calling thread recycles a batch after its last call returned: records
// stay valid until their callback returned, and closed files until every
// record that names them was delivered. A callback that asks to stop cancels
// the worker, which stops at the next block; nothing is called after it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "arena.h"
#include "caller.h"

namespace asap2 {

class Parser;
struct Source;

class ParseAhead {
 public:
  static constexpr size_t kBatchBytes = 256 * 1024;
  static constexpr int kMaxBatches = 16;

  ParseAhead(Parser& parser, Caller& caller) : parser_(parser), caller_(caller) {}
  ~ParseAhead();  // cancels and joins a worker that still runs
  ParseAhead(const ParseAhead&) = delete;
  ParseAhead& operator=(const ParseAhead&) = delete;

  // Parses `path` on a worker thread and makes its calls on this thread.
  // Returns false, having called nothing, when no thread can be started; else
  // true with the parse's result in *result.
  bool Run(const char* path, int* result);

  // ---- worker side
  // Where the current batch's calls and records go.
  Arena& arena() { return filling_->arena; }
  void Add(Call* call) {
    *filling_->tail = call;
    filling_->tail = &call->next;
  }
  // Between two blocks: files closed so far are kept until the calls made so
  // far returned; a batch that holds enough is handed over. Returns false
  // when the calling thread cancelled the parse.
  bool BetweenBlocks(std::vector<std::unique_ptr<Source>>* closed);

 private:
  struct Batch {
    Arena arena;
    Call* first = nullptr;
    Call** tail = &first;
    std::vector<std::unique_ptr<Source>> closed;
    Batch* next = nullptr;
    bool last = false;  // the parse ended; `result` is its result
    int result = 0;
    void Clear();
  };

  void Work(const char* path);
  Batch* TakeEmpty();  // worker: null when cancelled and none is free
  void HandOver(Batch* batch);
  Batch* TakeFilled();  // calling thread; waits
  void Recycle(Batch* batch);
  void Cancel();
  void Join();

  Parser& parser_;
  Caller& caller_;
  std::thread worker_;
  Batch* filling_ = nullptr;  // the worker's
  std::mutex mu_;
  std::condition_variable filled_cv_;
  std::condition_variable empty_cv_;
  Batch* filled_head_ = nullptr;  // handed over, oldest first
  Batch* filled_tail_ = nullptr;
  int filled_count_ = 0;
  bool last_filled_ = false;  // the last batch was handed over
  Batch* empty_ = nullptr;    // recycled
  int empty_count_ = 0;
  int batches_ = 0;  // made so far
  bool worker_waits_ = false;
  bool caller_waits_ = false;
  std::vector<std::unique_ptr<Batch>> owned_;
  std::atomic<bool> cancelled_{false};
};

}  // namespace asap2
