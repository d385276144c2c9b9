// The statement keywords of DBC, found through a hash table rather than a
// chain of string compares.
#pragma once

#include <cstdint>
#include <string_view>

namespace dbc {

enum class Keyword : std::uint8_t {
  kNone,  // not a keyword
  kVersion,
  kNewSymbols,           // NS_
  kBitTiming,            // BS_
  kNodes,                // BU_
  kMessage,              // BO_
  kSignal,               // SG_
  kComment,              // CM_
  kAttributeDefinition,  // BA_DEF_
  kAttributeDefault,     // BA_DEF_DEF_
  kAttributeValue,       // BA_
  kValueDescription,     // VAL_
  kValueTable,           // VAL_TABLE_
  kSignalValueType,      // SIG_VALTYPE_
  kTransmitters,         // BO_TX_BU_
  kEnvironmentVariable,  // EV_
  kMultiplexValue,       // SG_MUL_VAL_
  kSkipped,              // a statement read up to its ';' and not reported
};

// The keyword spelled `word`, kNone when it is none.
Keyword LookupKeyword(std::string_view word);

}  // namespace dbc
