// Bump allocator for the records of one callback. Reset() gives the memory back
// for reuse (keeping one block), so parsing a large file needs no more than the
// biggest object's records.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace asap2 {

class Arena {
 public:
  Arena() = default;
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;

  // Returns zeroed memory aligned for any record; owned by the arena until Reset().
  void* Allocate(size_t size) {
    void* p = AllocateUninitialized(size);
    std::memset(p, 0, size);
    return p;
  }

  // The same for memory the caller fills at once (a copy).
  void* AllocateUninitialized(size_t size) {
    size = (size + 15) & ~size_t{15};
    if (size > static_cast<size_t>(end_ - cur_)) Grow(size);
    void* p = cur_;
    cur_ += size;
    used_ += size;
    return p;
  }

  template <class T>
  T* New() {
    return static_cast<T*>(Allocate(sizeof(T)));
  }

  // Bytes handed out since the last Reset().
  size_t used() const { return used_; }

  // Bytes of all blocks held.
  size_t reserved() const { return reserved_; }

  // Frees every allocation; keeps the first block for reuse.
  void Reset() {
    if (blocks_.size() > 1) {
      blocks_.resize(1);
      reserved_ = blocks_[0].size;
    }
    Rewind();
  }

  // Frees every allocation and keeps all blocks for reuse, for an arena that
  // is filled to about the same size again and again.
  void Rewind() {
    used_ = 0;
    if (blocks_.empty()) return;
    next_ = 1;
    cur_ = blocks_[0].data.get();
    end_ = cur_ + blocks_[0].size;
  }

  void Release() {
    used_ = reserved_ = next_ = 0;
    blocks_.clear();
    cur_ = end_ = nullptr;
  }

 private:
  struct Block {
    std::unique_ptr<char[]> data;
    size_t size;
  };
  static constexpr size_t kBlockSize = 64 * 1024;

  void Grow(size_t need) {
    while (next_ < blocks_.size()) {  // blocks kept by Rewind()
      const Block& block = blocks_[next_++];
      if (block.size < need) continue;
      cur_ = block.data.get();
      end_ = cur_ + block.size;
      return;
    }
    size_t size = need > kBlockSize ? need : kBlockSize;
    blocks_.push_back(Block{std::unique_ptr<char[]>(new char[size]), size});
    reserved_ += size;
    next_ = blocks_.size();
    cur_ = blocks_.back().data.get();
    end_ = cur_ + size;
  }

  std::vector<Block> blocks_;
  char* cur_ = nullptr;
  char* end_ = nullptr;
  size_t used_ = 0;
  size_t reserved_ = 0;
  size_t next_ = 0;  // first block after cur_'s that Grow() may reuse
};

}  // namespace asap2
