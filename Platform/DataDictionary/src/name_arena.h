// Storage for object names: the bytes of many names in a few big blocks
// that never move, so that an object keeps its name as a view (16 bytes)
// instead of a string of its own (32 bytes, and a heap block for a name
// longer than 15 bytes).
//
// Nothing is freed before the arena: the name of a deleted or renamed
// object stays until the dictionary is dropped (a rename or a deletion
// costs at most the name's bytes).
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace qvdd {

class NameArena {
 public:
  // A copy of `text` that stays valid as long as the arena.
  std::string_view Add(std::string_view text) {
    // Never a null pointer: SQLite would bind that as NULL, not as "".
    if (text.empty()) return "";
    char* out;
    if (text.size() <= left_) {
      out = next_;
      next_ += text.size();
      left_ -= text.size();
    } else if (text.size() > kBlockBytes / 4) {
      // A big name gets a block of its own, so that it does not throw away
      // the rest of the current one.
      out = Block(text.size());
    } else {
      out = Block(kBlockBytes);
      next_ = out + text.size();
      left_ = kBlockBytes - text.size();
    }
    std::memcpy(out, text.data(), text.size());
    return {out, text.size()};
  }

 private:
  static constexpr std::size_t kBlockBytes = std::size_t{1} << 16;

  char* Block(std::size_t bytes) {
    blocks_.emplace_back(new char[bytes]);
    return blocks_.back().get();
  }

  std::vector<std::unique_ptr<char[]>> blocks_;
  char* next_ = nullptr;
  std::size_t left_ = 0;
};

}  // namespace qvdd
