// QVCListOfCharBuffers: a singly linked list of texts. The first node is the
// list object itself; AddToTail appends a copy of a text as a new node. The
// list owns its nodes and their texts.
#pragma once

#include <cstdint>

namespace qvddapi {

class QVCListOfCharBuffers {
 public:
  // A list of one node holding a copy of `text` (null: empty text).
  explicit QVCListOfCharBuffers(const char* text = nullptr);
  ~QVCListOfCharBuffers();
  QVCListOfCharBuffers(const QVCListOfCharBuffers&) = delete;
  QVCListOfCharBuffers& operator=(const QVCListOfCharBuffers&) = delete;

  // Appends a node with a copy of `text`. Returns false when out of memory.
  bool AddToTail(const char* text);

  const char* GetText() const { return text_ ? text_ : ""; }
  const QVCListOfCharBuffers* GetNext() const { return next_; }
  std::uint32_t GetCount() const;

 private:
  char* text_ = nullptr;
  QVCListOfCharBuffers* next_ = nullptr;
  QVCListOfCharBuffers* tail_ = this;
};

}  // namespace qvddapi
