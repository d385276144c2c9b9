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
    size = (size + 15) & ~size_t{15};
    if (size > static_cast<size_t>(end_ - cur_)) Grow(size);
    void* p = cur_;
    cur_ += size;
    used_ += size;
    std::memset(p, 0, size);
    return p;
  }

  template <class T>
  T* New() {
    return static_cast<T*>(Allocate(sizeof(T)));
  }

  // Bytes handed out since the last Reset().
  size_t used() const { return used_; }

  // Frees every allocation; keeps the first block for reuse.
  void Reset() {
    used_ = 0;
    if (blocks_.empty()) return;
    blocks_.resize(1);
    cur_ = blocks_[0].data.get();
    end_ = cur_ + blocks_[0].size;
  }

  void Release() {
    used_ = 0;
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
    size_t size = need > kBlockSize ? need : kBlockSize;
    blocks_.push_back(Block{std::unique_ptr<char[]>(new char[size]), size});
    cur_ = blocks_.back().data.get();
    end_ = cur_ + size;
  }

  std::vector<Block> blocks_;
  char* cur_ = nullptr;
  char* end_ = nullptr;
  size_t used_ = 0;
};

}  // namespace asap2
