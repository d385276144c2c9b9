#include "property_text_queue.h"

#include <algorithm>
#include <bit>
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

const RowChunk* PropertyTextQueue::Next() {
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
  return &c.rows;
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
  static_assert(std::endian::native == std::endian::little && sizeof(DDHandle) == 4);
  try {
    const std::size_t begin = n * chunk_rows_;
    const std::size_t end = std::min(begin + chunk_rows_, rows_.size());
    RowChunk& out = chunk->rows;
    out.rows.clear();
    out.bytes.clear();
    for (std::size_t i = begin; i < end; ++i) {
      const DDHandle h = rows_[i];
      const Object& o = s_.Get(h);
      RowCells r{h, o.parent, static_cast<std::uint32_t>(o.kind), o.position, 0, 0, 0, 0, 0, 0};
      std::string& bytes = out.bytes;
      r.name_at = bytes.size();
      bytes.append(o.name);
      r.name_size = o.name.size();
      r.text_at = bytes.size();
      if (!o.props.empty()) {
        bytes.push_back('[');
        for (const Prop& p : o.props) AppendPropertyJson(&bytes, ids_[p.name], p, s_);
        bytes.push_back(']');
      }
      r.text_size = bytes.size() - r.text_at;
      // The children's handles as they lie in memory: four bytes each,
      // little-endian. The save dropped the handles of deleted children
      // before the queue started.
      const HandleList& children = o.child_list;
      r.children_at = bytes.size();
      if (!children.empty())
        bytes.append(reinterpret_cast<const char*>(children.data()),
                     children.size() * sizeof(DDHandle));
      r.children_size = bytes.size() - r.children_at;
      out.rows.push_back(r);
    }
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace qvdd
