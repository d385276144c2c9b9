/*
 * Holds the process-wide current dictionary in a function-local static slot, next to a generation
 * counter. Current makes a dictionary on first use, and SetCurrent and TakeCurrent replace it or
 * take it out. Making, replacing or taking the dictionary bumps the generation, so a holder of the
 * generation it saw earlier can tell its dictionary is gone.
 */
#include "dictionary.h"

#include "storage.h"

namespace qvdd {

namespace {
std::unique_ptr<Dictionary>& Slot() {
  static std::unique_ptr<Dictionary> current;
  return current;
}
std::uint64_t g_generation = 0;
}  // namespace

Dictionary::Dictionary(bool with_defaults) {
  // A loaded dictionary gets all its objects from the file, so it adds no container of its own.
  if (!with_defaults) return;
  DDHandle subsystems;
  (void)store.Create(qvddapi::kDDRootHandle, DDKind::Container, "Subsystems", &subsystems);
}

Dictionary::~Dictionary() = default;

bool Dictionary::Modified() const {
  return store.Modified() || settings_dirty || messages_rewrite ||
         messages.size() != messages_saved;
}

Dictionary& Current() {
  auto& slot = Slot();
  if (!slot) {
    slot = std::make_unique<Dictionary>();
    ++g_generation;
  }
  return *slot;
}

void SetCurrent(std::unique_ptr<Dictionary> dict) {
  Slot() = std::move(dict);
  ++g_generation;
}

std::unique_ptr<Dictionary> TakeCurrent() {
  ++g_generation;
  return std::move(Slot());
}

Dictionary* CurrentIfAny() { return Slot().get(); }

std::uint64_t CurrentGeneration() { return g_generation; }

}  // namespace qvdd
