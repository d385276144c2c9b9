// A vector whose elements live in chunks of fixed size that never move.
// Growing adds a chunk instead of moving every element into a bigger block:
// a store of a million objects is built without copying its objects again
// and again, and without touching fresh memory for every copy.
#pragma once

#include <cstddef>
#include <new>
#include <utility>
#include <vector>

namespace qvdd {

template <typename T>
class ChunkedVector {
 public:
  ChunkedVector() = default;
  ChunkedVector(const ChunkedVector&) = delete;
  ChunkedVector& operator=(const ChunkedVector&) = delete;
  ~ChunkedVector() {
    for (std::size_t i = 0; i < size_; ++i) (*this)[i].~T();
    for (T* chunk : chunks_) ::operator delete(chunk);
  }

  std::size_t size() const { return size_; }
  T& operator[](std::size_t i) { return chunks_[i >> kChunkBits][i & kChunkMask]; }
  const T& operator[](std::size_t i) const { return chunks_[i >> kChunkBits][i & kChunkMask]; }

  void push_back(T&& value) {
    if ((size_ >> kChunkBits) == chunks_.size()) AddChunk();
    ::new (static_cast<void*>(&(*this)[size_])) T(std::move(value));
    ++size_;
  }
  // Grows to n default elements; never shrinks.
  void resize(std::size_t n) {
    while (size_ < n) push_back(T());
  }

 private:
  static constexpr unsigned kChunkBits = 13;
  static constexpr std::size_t kChunkMask = (std::size_t{1} << kChunkBits) - 1;

  void AddChunk() {
    void* chunk = ::operator new(sizeof(T) << kChunkBits);
    try {
      chunks_.push_back(static_cast<T*>(chunk));
    } catch (...) {
      ::operator delete(chunk);
      throw;
    }
  }

  std::vector<T*> chunks_;
  std::size_t size_ = 0;
};

}  // namespace qvdd
