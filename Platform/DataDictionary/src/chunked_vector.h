// A vector whose elements live in chunks of fixed size that never move.
// Growing adds a chunk instead of moving every element into a bigger block:
// a store of a million objects is built without copying its objects again
// and again, and without touching fresh memory for every copy.
//
// A vector may also grow sparsely (reserve_sparse): the chunks of the new
// range are made only when first used (materialize), so that a dictionary
// whose handles reach a million can hold only the few objects it read.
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
    for (std::size_t c = 0; c < chunks_.size(); ++c) {
      if (!chunks_[c]) continue;
      for (std::size_t i = c << kChunkBits; i < ChunkEnd(c); ++i) (*this)[i].~T();
      ::operator delete(chunks_[c]);
    }
  }

  std::size_t size() const { return size_; }
  T& operator[](std::size_t i) { return chunks_[i >> kChunkBits][i & kChunkMask]; }
  const T& operator[](std::size_t i) const { return chunks_[i >> kChunkBits][i & kChunkMask]; }

  void push_back(T&& value) {
    if ((size_ >> kChunkBits) == chunks_.size()) AddChunk();
    materialize(size_);
    ::new (static_cast<void*>(&(*this)[size_])) T(std::move(value));
    ++size_;
  }
  // Grows to n default elements; never shrinks.
  void resize(std::size_t n) {
    while (size_ < n) push_back(T());
  }
  // Grows to n elements; those of chunks not yet made are made (default) by
  // materialize. Never shrinks.
  void reserve_sparse(std::size_t n) {
    while (size_ < n && (size_ & kChunkMask) != 0) push_back(T());
    if (size_ >= n) return;
    chunks_.resize((n + kChunkMask) >> kChunkBits, nullptr);
    size_ = n;
  }
  // True when element i (below size()) is made.
  bool present(std::size_t i) const { return chunks_[i >> kChunkBits] != nullptr; }
  // Makes the chunk of element i, its elements below size() default.
  void materialize(std::size_t i) {
    const std::size_t c = i >> kChunkBits;
    if (chunks_[c]) return;
    chunks_[c] = static_cast<T*>(::operator new(sizeof(T) << kChunkBits));
    for (std::size_t k = c << kChunkBits; k < ChunkEnd(c); ++k)
      ::new (static_cast<void*>(&(*this)[k])) T();
  }

 private:
  static constexpr unsigned kChunkBits = 13;
  static constexpr std::size_t kChunkMask = (std::size_t{1} << kChunkBits) - 1;

  std::size_t ChunkEnd(std::size_t c) const {
    const std::size_t end = (c + 1) << kChunkBits;
    return end < size_ ? end : size_;
  }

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
