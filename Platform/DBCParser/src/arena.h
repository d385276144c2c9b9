// Storage for the zero-terminated texts of one parse. Texts live until the
// arena is destroyed; their addresses never move.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace dbc {

class Arena {
 public:
  Arena() = default;
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;

  // Returns a zero-terminated copy of `text`.
  const char* Copy(std::string_view text);
  // Returns `n` bytes of uninitialised storage.
  char* Allocate(std::size_t n);

 private:
  static constexpr std::size_t kBlockSize = 1 << 20;
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* next_ = nullptr;
  std::size_t left_ = 0;
};

}  // namespace dbc
