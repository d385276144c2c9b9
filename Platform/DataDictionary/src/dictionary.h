// One dictionary: the object store, the message stack, the environment and
// the global properties, plus the file it is saved to. The API works on the
// process-wide current dictionary (Current()); the host replaces it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "qvddapi/qvddhost.h"
#include "store.h"

namespace qvdd {

class Storage;

struct Message {
  std::uint16_t type;
  std::uint16_t number;
  bool has_text1, has_text2;
  std::string text1, text2;
};

class Dictionary {
 public:
  // A new dictionary has its "Subsystems" container; a loaded one
  // (with_defaults false) starts with the bare root.
  explicit Dictionary(bool with_defaults = true);
  ~Dictionary();

  Store store;
  std::vector<Message> messages;
  std::uint32_t messages_saved = 0;  // entries already in the file
  bool messages_rewrite = false;     // the stack was cleared since the last save
  std::uint32_t message_capacity = 100000;
  std::uint32_t messages_dropped = 0;
  std::map<std::string, std::string> env;
  std::map<std::int32_t, std::int32_t> globals;
  bool settings_dirty = true;        // environment or global properties changed
  std::unique_ptr<Storage> storage;  // the file, when opened or saved

  bool Modified() const;
};

// The current dictionary; made empty on first use.
Dictionary& Current();
// Replaces the current dictionary (null: none until the next Current()).
void SetCurrent(std::unique_ptr<Dictionary> dict);
// Takes the current dictionary out, as SetCurrent(nullptr) but without
// destroying it.
std::unique_ptr<Dictionary> TakeCurrent();
// The current dictionary, or null when there is none (never makes one).
Dictionary* CurrentIfAny();
// Changes whenever the current dictionary is made, replaced or dropped, so
// that a view object made earlier knows its dictionary is gone.
std::uint64_t CurrentGeneration();

}  // namespace qvdd
