// Helpers shared by the importers' tests: the messages of the stack as
// comparable tuples, a temporary folder and plug-in parameter records.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <ostream>
#include <string>
#include <vector>

#include "plugin/plugin_parameter.h"

namespace importertest {

// A message as (type, number, text1, text2), for compact comparisons.
struct Msg {
  int type;
  int number;
  std::string text1;
  std::string text2;
  bool operator==(const Msg&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Msg& m);

// Every message on the stack, in order.
std::vector<Msg> Messages();
// The messages with the given number.
std::vector<Msg> MessagesNumbered(int number);
// The numbers of all messages, in order.
std::vector<int> MessageNumbers();

// A temporary folder, removed with its content at destruction. The path is
// empty (and a failure is recorded) when the folder cannot be made.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  // Writes `text` to <folder>/<name> and returns the full path.
  std::string Write(const std::string& name, const std::string& text) const;

 private:
  std::string path_;
};

// Parameter records for Import; keeps the texts alive. A copy's records point
// into the copy's own texts.
class Parameters {
 public:
  Parameters() = default;
  Parameters(const Parameters& other);
  Parameters& operator=(const Parameters& other);
  // "file" as an 8-bit text.
  Parameters& File8(const std::string& path);
  // "file" as a 16-bit text; the 8-bit form widens each byte.
  Parameters& File16(const std::string& path);
  Parameters& File16(const std::u16string& path);
  // "mode" as a 32-bit number.
  Parameters& Mode(std::int32_t mode);
  // A record `name` of `type` whose value is the text `text`.
  Parameters& Other(const char* name, std::uint16_t type, const std::string& text);
  // A record whose value is the caller's `value` of `length` bytes.
  Parameters& Record(const char* name, std::uint16_t type, const void* value, std::uint32_t length);
  int count() const { return int(records_.size()); }
  const QVPluginParameter* data() const { return records_.data(); }

 private:
  // Where a record's value lives: in the record or with the caller (kCaller),
  // in texts_ or in wide_.
  enum class Store { kCaller, kText, kWide };
  struct Owner {
    Store store;
    std::size_t index;
  };
  Parameters& Add(const char* name, std::uint16_t type, std::uint32_t length, Owner owner);
  // Points the records at this object's own texts again.
  void Repoint();

  // Deques: adding a text moves none of the others.
  std::deque<std::string> texts_;
  std::deque<std::u16string> wide_;
  std::vector<QVPluginParameter> records_;
  std::vector<Owner> owners_;  // one per record
};

}  // namespace importertest
