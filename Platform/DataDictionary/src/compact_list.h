// A growable array of trivially copyable records in one heap block, with a
// 16-byte header (a vector's takes 24). Every object of a store holds two
// (its properties and its children's handles), and a big import makes a
// million objects.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace qvdd {

template <typename T>
class CompactList {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  CompactList() = default;
  CompactList(const T* first, const T* last) { Assign(first, last); }
  CompactList(const CompactList& other) : CompactList(other.begin(), other.end()) {}
  CompactList(CompactList&& other) noexcept { swap(other); }
  CompactList& operator=(const CompactList& other) {
    if (this != &other) CompactList(other).swap(*this);
    return *this;
  }
  CompactList& operator=(CompactList&& other) noexcept {
    CompactList(std::move(other)).swap(*this);
    return *this;
  }
  ~CompactList() { std::free(data_); }

  T* begin() { return data_; }
  T* end() { return data_ + size_; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + size_; }
  const T* data() const { return data_; }
  std::uint32_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T& operator[](std::size_t i) { return data_[i]; }
  const T& operator[](std::size_t i) const { return data_[i]; }
  const T& back() const { return data_[size_ - 1]; }
  std::uint32_t capacity() const { return capacity_; }

  // Appends `v`; throws std::bad_alloc (and keeps the list) when out of memory.
  T& Append(const T& v) {
    Grow();
    data_[size_] = v;
    return data_[size_++];
  }
  // Inserts `v` before position `at` (at most size()).
  void Insert(std::uint32_t at, const T& v) {
    Grow();
    std::memmove(data_ + at + 1, data_ + at, (size_ - at) * sizeof(T));
    data_[at] = v;
    ++size_;
  }
  void Erase(std::uint32_t at) {
    std::memmove(data_ + at, data_ + at + 1, (size_ - at - 1) * sizeof(T));
    --size_;
  }
  // Removes the records that `drop` selects, keeping the order of the others.
  template <typename F>
  void EraseIf(F drop) {
    std::uint32_t kept = 0;
    for (std::uint32_t i = 0; i < size_; ++i)
      if (!drop(data_[i])) data_[kept++] = data_[i];
    size_ = kept;
  }
  // Replaces the records with a copy of [first, last).
  void Assign(const T* first, const T* last) {
    const auto n = static_cast<std::uint32_t>(last - first);
    Reserve(n);
    if (n) std::memcpy(data_, first, n * sizeof(T));
    size_ = n;
  }
  // Frees the block.
  void Release() { CompactList().swap(*this); }
  // Makes room for `capacity` records; throws std::bad_alloc (and keeps the
  // list) when out of memory.
  void Reserve(std::uint32_t capacity) {
    if (capacity <= capacity_) return;
    void* grown = std::realloc(data_, std::size_t{capacity} * sizeof(T));
    if (!grown) throw std::bad_alloc();
    data_ = static_cast<T*>(grown);
    capacity_ = capacity;
  }
  void swap(CompactList& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
  }

 private:
  void Grow() {
    if (size_ < capacity_) return;
    // One, two, four (most objects of a big import hold one property or
    // child, a few a dozen), then half as much again.
    if (capacity_ > UINT32_MAX / 2) throw std::bad_alloc();
    Reserve(capacity_ < 4 ? (capacity_ ? capacity_ * 2 : 1) : capacity_ + capacity_ / 2);
  }

  T* data_ = nullptr;
  std::uint32_t size_ = 0;
  std::uint32_t capacity_ = 0;
};

}  // namespace qvdd
