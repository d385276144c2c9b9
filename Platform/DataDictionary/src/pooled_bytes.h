// The bytes of one pooled property value (a text, a byte vector, a text
// list or an array) in 16 bytes: up to 15 bytes in place, longer values in
// a heap block of their exact size. A std::string takes 32 bytes for the
// same, and a big import pools a million values.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>

namespace qvdd {

class PooledBytes {
 public:
  PooledBytes() { bytes_[kTag] = 0; }
  PooledBytes(const PooledBytes&) = delete;
  PooledBytes& operator=(const PooledBytes&) = delete;
  PooledBytes(PooledBytes&& other) noexcept {
    std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    other.bytes_[kTag] = 0;
  }
  ~PooledBytes() { Clear(); }

  std::string_view view() const {
    if (bytes_[kTag] != kOnHeap)
      return {reinterpret_cast<const char*>(bytes_), static_cast<std::size_t>(bytes_[kTag])};
    return {HeapData(), HeapSize()};
  }
  // Replaces the bytes; throws std::bad_alloc (and keeps them) when out of memory.
  void Assign(std::string_view text) {
    if (text.size() < kTag) {
      Clear();
      if (!text.empty()) std::memcpy(bytes_, text.data(), text.size());
      bytes_[kTag] = static_cast<unsigned char>(text.size());
      return;
    }
    if (text.size() > UINT32_MAX) throw std::bad_alloc();
    void* block = std::malloc(text.size());
    if (!block) throw std::bad_alloc();
    std::memcpy(block, text.data(), text.size());
    Clear();
    const auto size = static_cast<std::uint32_t>(text.size());
    std::memcpy(bytes_, &block, sizeof block);
    std::memcpy(bytes_ + sizeof block, &size, sizeof size);
    bytes_[kTag] = kOnHeap;
  }
  // Empties the value and frees its block.
  void Clear() {
    if (bytes_[kTag] == kOnHeap) std::free(const_cast<char*>(HeapData()));
    bytes_[kTag] = 0;
  }

 private:
  static constexpr std::size_t kTag = 15;  // the last byte: length in place, or kOnHeap
  static constexpr unsigned char kOnHeap = 0xFF;

  const char* HeapData() const {
    const char* data;
    std::memcpy(&data, bytes_, sizeof data);
    return data;
  }
  std::size_t HeapSize() const {
    std::uint32_t size;
    std::memcpy(&size, bytes_ + sizeof(char*), sizeof size);
    return size;
  }

  alignas(8) unsigned char bytes_[16];
};

}  // namespace qvdd
