// The message catalogue: English and German texts by message number,
// generated from catalogue.def.
#pragma once

#include <cstdint>
#include <vector>

namespace qvdd {

struct CatalogueEntry {
  std::uint16_t number;
  const char* english;
  const char* german;
};

// The entry of `number`, or null.
const CatalogueEntry* FindMessage(std::uint16_t number);
// Every entry, in the order of catalogue.def.
const std::vector<CatalogueEntry>& AllMessages();

}  // namespace qvdd
