#include "property_text_queue.h"

#include <algorithm>
#include <new>

#include "property_json.h"

namespace qvdd {

namespace {

// Chunks made ahead of the inserts at most.
constexpr std::size_t kRingChunks = 4;
// Saves of fewer chunks make their texts on the calling thread: starting a
// thread would cost more than it saves.
constexpr std::size_t kThreadFromChunks = 4;

}  // namespace

PropertyTextQueue::PropertyTextQueue(const Store& s, const std::vector<DDHandle>& rows,
                                     const std::vector<std::int64_t>& file_name_ids,
                                     std::size_t chunk_rows)
    : s_(s),
      rows_(rows),
      ids_(file_name_ids),
      chunk_rows_(chunk_rows),
      chunks_((rows.size() + chunk_rows - 1) / chunk_rows) {
  threaded_ = chunks_ >= kThreadFromChunks;
  ring_.resize(threaded_ ? kRingChunks : 1);
  if (!threaded_) return;
  try {
    worker_ = std::thread(&PropertyTextQueue::Work, this);
  } catch (const std::exception&) {
    threaded_ = false;  // no thread to be had: make the texts here
  }
}

PropertyTextQueue::~PropertyTextQueue() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  if (worker_.joinable()) worker_.join();
}

const std::vector<std::string>* PropertyTextQueue::Next() {
  if (failed_) return nullptr;
  if (threaded_ && next_ > 0) {
    // The chunk handed out before is done with: the worker may refill it.
    std::lock_guard<std::mutex> lock(mutex_);
    ring_[(next_ - 1) % ring_.size()].ready = false;
    changed_.notify_all();
  }
  if (next_ >= chunks_) return nullptr;
  Chunk& c = ring_[next_ % ring_.size()];
  if (threaded_) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return c.ready || stop_; });
    failed_ = !c.ready;
  } else {
    failed_ = !Make(next_, &c);
  }
  if (failed_) return nullptr;
  ++next_;
  return &c.texts;
}

void PropertyTextQueue::Work() noexcept {
  for (std::size_t n = 0; n < chunks_; ++n) {
    Chunk& c = ring_[n % ring_.size()];
    {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [&] { return !c.ready || stop_; });
      if (stop_) return;
    }
    const bool made = Make(n, &c);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // A chunk that could not be made stops the queue: Next() reports it.
      if (made)
        c.ready = true;
      else
        stop_ = true;
    }
    changed_.notify_all();
    if (!made) return;
  }
}

bool PropertyTextQueue::Make(std::size_t n, Chunk* chunk) noexcept {
  try {
    const std::size_t begin = n * chunk_rows_;
    const std::size_t end = std::min(begin + chunk_rows_, rows_.size());
    chunk->texts.resize(end - begin);
    for (std::size_t i = begin; i < end; ++i) {
      const Object& o = s_.Get(rows_[i]);
      std::string& text = chunk->texts[i - begin];
      text.clear();
      if (o.props.empty()) continue;
      text.push_back('[');
      for (const Prop& p : o.props) AppendPropertyJson(&text, ids_[p.name], p, s_);
      text.push_back(']');
    }
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace qvdd
