/*
 * Bump-allocates text copies from 1 MiB blocks owned by blocks_. A request that does not fit what
 * is left opens a fresh block and abandons the rest of the old one.
 */
#include "src/arena.h"

#include <cstring>

namespace dbc {

char* Arena::Allocate(std::size_t n) {
  // Requests above 256 KiB leave next_ and left_ untouched, so small texts keep filling the
  // current block.
  if (n > kBlockSize / 4) {  // a large text gets a block of its own
    blocks_.push_back(std::unique_ptr<char[]>(new char[n]));
    return blocks_.back().get();
  }
  if (n > left_) {
    blocks_.push_back(std::unique_ptr<char[]>(new char[kBlockSize]));
    next_ = blocks_.back().get();
    left_ = kBlockSize;
  }
  char* p = next_;
  next_ += n;
  left_ -= n;
  return p;
}

const char* Arena::Copy(std::string_view text) {
  if (text.empty()) return "";
  char* p = Allocate(text.size() + 1);
  std::memcpy(p, text.data(), text.size());
  p[text.size()] = '\0';
  return p;
}

}  // namespace dbc
