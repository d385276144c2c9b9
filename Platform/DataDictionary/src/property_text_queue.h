// The rows of the objects that a save writes, made ahead of the SQLite
// inserts: each object's numbers, and its name, properties text and children
// copied into one buffer per chunk. A big save makes them on a second thread,
// a chunk of rows at a time, while the saving thread inserts the chunks made
// before: the two halves of a save then take about as long as the slower
// one, and the inserts read each chunk from one block in order instead of
// from objects all over the store. A small save makes them on the calling
// thread.
//
// The store must not change while the queue exists (the save holds the only
// thread that could change it).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "store.h"

namespace qvdd {

// One object's row; its texts lie in the chunk's bytes.
struct RowCells {
  DDHandle handle;
  DDHandle parent;
  std::uint32_t kind;
  std::uint32_t position;
  std::size_t name_at, name_size;
  std::size_t text_at, text_size;  // size 0: no properties
  std::size_t children_at, children_size;
};

struct RowChunk {
  std::vector<RowCells> rows;
  std::string bytes;
  std::string_view Bytes(std::size_t at, std::size_t size) const {
    return std::string_view(bytes.data() + at, size);
  }
};

class PropertyTextQueue {
 public:
  // `rows`: the handles written, in order; `file_name_ids`: the file's id of
  // every interned property name (indexed by the store's name id).
  PropertyTextQueue(const Store& s, const std::vector<DDHandle>& rows,
                    const std::vector<std::int64_t>& file_name_ids, std::size_t chunk_rows);
  ~PropertyTextQueue();
  PropertyTextQueue(const PropertyTextQueue&) = delete;
  PropertyTextQueue& operator=(const PropertyTextQueue&) = delete;

  // The next chunk of rows, valid until the next call; null after the last
  // chunk or when making a chunk failed (out of memory: see failed()).
  const RowChunk* Next();
  bool failed() const { return failed_; }

 private:
  struct Chunk {
    RowChunk rows;
    bool ready = false;
  };
  // Fills `chunk` with the rows of chunk number `n`; false when out of memory.
  bool Make(std::size_t n, Chunk* chunk) noexcept;
  void Work() noexcept;

  const Store& s_;
  const std::vector<DDHandle>& rows_;
  const std::vector<std::int64_t>& ids_;
  const std::size_t chunk_rows_;
  const std::size_t chunks_;
  std::vector<Chunk> ring_;
  std::size_t next_ = 0;  // the chunk Next() hands out next
  bool failed_ = false;
  bool threaded_ = false;
  bool stop_ = false;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::thread worker_;
};

}  // namespace qvdd
