// The worker thread of a parse that runs ahead, and the batches it hands over.
#include "parse_ahead.h"

#include "parser.h"

namespace asap2 {

void ParseAhead::Batch::Clear() {
  // The blocks are kept for the next filling, unless one block's records made
  // the batch much bigger than usual.
  if (arena.reserved() > 2 * kBatchBytes)
    arena.Reset();
  else
    arena.Rewind();
  first = nullptr;
  tail = &first;
  closed.clear();
  next = nullptr;
  last = false;
  result = 0;
}

ParseAhead::~ParseAhead() {
  Cancel();
  Join();
}

bool ParseAhead::Run(const char* path, int* result) {
  filling_ = TakeEmpty();
  parser_.set_ahead(this);
  try {
    worker_ = std::thread(&ParseAhead::Work, this, path);
  } catch (...) {
    // No thread (out of resources): the caller parses on its own thread.
    parser_.set_ahead(nullptr);
    return false;
  }
  bool stopped = false;
  for (;;) {
    Batch* batch = TakeFilled();
    for (Call* call = batch->first; call && !stopped; call = call->next) {
      if (caller_.Make(*call) != 0) {
        stopped = true;
        Cancel();
      }
    }
    const bool last = batch->last;
    const int worker_result = batch->result;
    Recycle(batch);
    if (last) {
      *result = stopped ? kAsap2Aborted : worker_result;
      break;
    }
  }
  Join();
  return true;
}

void ParseAhead::Work(const char* path) {
  int result;
  try {
    result = parser_.Run(path);
  } catch (...) {
    // Out of memory: the parse ends as it does on the calling thread.
    result = kAsap2FileError;
  }
  filling_->last = true;
  filling_->result = result;
  HandOver(filling_);
  filling_ = nullptr;
}

bool ParseAhead::BetweenBlocks(std::vector<std::unique_ptr<Source>>* closed) {
  for (auto& source : *closed) filling_->closed.push_back(std::move(source));
  closed->clear();
  if (cancelled_.load(std::memory_order_relaxed)) return false;
  if (filling_->arena.used() < kBatchBytes) return true;
  Batch* next = TakeEmpty();
  if (next == nullptr) return false;
  HandOver(filling_);
  filling_ = next;
  return true;
}

// The worker that finds every batch in use waits until half of them were
// called, and the calling thread that finds none filled waits for a quarter
// of them (or the last): each then wakes once per few batches, and either
// still has batches to work on while the other gets a core again.
ParseAhead::Batch* ParseAhead::TakeEmpty() {
  std::unique_lock<std::mutex> lock(mu_);
  if (empty_ == nullptr && batches_ == kMaxBatches) {
    worker_waits_ = true;
    empty_cv_.wait(lock, [this] { return empty_count_ >= kMaxBatches / 2 || cancelled_.load(); });
    worker_waits_ = false;
  }
  if (empty_ != nullptr) {
    Batch* batch = empty_;
    empty_ = batch->next;
    batch->next = nullptr;
    --empty_count_;
    return batch;
  }
  if (cancelled_.load()) return nullptr;
  owned_.push_back(std::make_unique<Batch>());
  ++batches_;
  return owned_.back().get();
}

void ParseAhead::HandOver(Batch* batch) {
  bool wake;
  {
    std::lock_guard<std::mutex> lock(mu_);
    batch->next = nullptr;
    if (filled_tail_ != nullptr)
      filled_tail_->next = batch;
    else
      filled_head_ = batch;
    filled_tail_ = batch;
    ++filled_count_;
    last_filled_ = last_filled_ || batch->last;
    wake = caller_waits_ && (filled_count_ >= kMaxBatches / 4 || last_filled_);
  }
  if (wake) filled_cv_.notify_one();
}

ParseAhead::Batch* ParseAhead::TakeFilled() {
  std::unique_lock<std::mutex> lock(mu_);
  if (filled_count_ == 0) {
    caller_waits_ = true;
    filled_cv_.wait(lock, [this] { return filled_count_ >= kMaxBatches / 4 || last_filled_; });
    caller_waits_ = false;
  }
  Batch* batch = filled_head_;
  filled_head_ = batch->next;
  if (filled_head_ == nullptr) filled_tail_ = nullptr;
  batch->next = nullptr;
  --filled_count_;
  return batch;
}

void ParseAhead::Recycle(Batch* batch) {
  batch->Clear();  // frees the records and the files closed before its last block
  bool wake;
  {
    std::lock_guard<std::mutex> lock(mu_);
    batch->next = empty_;
    empty_ = batch;
    ++empty_count_;
    wake = worker_waits_ && empty_count_ >= kMaxBatches / 2;
  }
  if (wake) empty_cv_.notify_one();
}

void ParseAhead::Cancel() {
  {
    std::lock_guard<std::mutex> lock(mu_);
    cancelled_.store(true);
  }
  empty_cv_.notify_all();
}

void ParseAhead::Join() {
  if (worker_.joinable()) worker_.join();
}

}  // namespace asap2
