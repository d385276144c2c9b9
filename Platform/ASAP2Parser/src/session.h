// What the library keeps between the entry points: the A2ML tree of the last
// parse until asap2_cleanup, and the parse under way.
#pragma once

#include <memory>

#include "arena.h"
#include "asap2/asap2_records.h"

namespace asap2 {

class Caller;

struct ParseSession {
  std::unique_ptr<Arena> aml_arena;  // holds aml_tree once the parse ended
  const Asap2AmlNode* aml_tree = nullptr;
  const Caller* running = nullptr;  // the parse under way, or null
};

}  // namespace asap2
