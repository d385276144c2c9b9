// The properties of one object: a growable array of Prop records in one
// heap block, with a 16-byte header (a vector's takes 24). A million objects
// each hold one.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "property_record.h"

namespace qvdd {

class PropList {
 public:
  PropList() = default;
  PropList(const PropList& other) { *this = other; }
  PropList(PropList&& other) noexcept { Swap(other); }
  PropList& operator=(const PropList& other) {
    if (this == &other) return *this;
    PropList copy;
    copy.Reserve(other.size_);
    if (other.size_) std::memcpy(copy.data_, other.data_, other.size_ * sizeof(Prop));
    copy.size_ = other.size_;
    Swap(copy);
    return *this;
  }
  PropList& operator=(PropList&& other) noexcept {
    PropList gone;
    gone.Swap(other);
    Swap(gone);
    return *this;
  }
  ~PropList() { std::free(data_); }

  Prop* begin() { return data_; }
  Prop* end() { return data_ + size_; }
  const Prop* begin() const { return data_; }
  const Prop* end() const { return data_ + size_; }
  std::uint32_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  // Appends `p`; throws std::bad_alloc (and keeps the list) when out of memory.
  Prop& Append(const Prop& p) {
    // Four first (most objects have a few), then half as much again.
    if (size_ == capacity_) {
      if (capacity_ > UINT32_MAX / 2) throw std::bad_alloc();
      Reserve(capacity_ < 4 ? 4 : capacity_ + capacity_ / 2);
    }
    data_[size_] = p;
    return data_[size_++];
  }
  // Removes the records that `drop` selects, keeping the order of the others.
  template <typename F>
  void EraseIf(F drop) {
    std::uint32_t kept = 0;
    for (std::uint32_t i = 0; i < size_; ++i)
      if (!drop(data_[i])) data_[kept++] = data_[i];
    size_ = kept;
  }
  // Frees the block.
  void Release() { PropList().Swap(*this); }

 private:
  static_assert(std::is_trivially_copyable_v<Prop>);

  void Reserve(std::uint32_t capacity) {
    if (capacity <= capacity_) return;
    void* grown = std::realloc(data_, std::size_t{capacity} * sizeof(Prop));
    if (!grown) throw std::bad_alloc();
    data_ = static_cast<Prop*>(grown);
    capacity_ = capacity;
  }
  void Swap(PropList& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
  }

  Prop* data_ = nullptr;
  std::uint32_t size_ = 0;
  std::uint32_t capacity_ = 0;
};

}  // namespace qvdd
