// Lookups of the objects that the characteristics handler made in an import
// of MODULE "Engine" (see scalings_fixture.h for the import and the property
// readers).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "scalings_fixture.h"

namespace chartest {

using scaltest::Array;
using scaltest::Double;
using scaltest::Has;
using scaltest::Int32;
using scaltest::Messages;
using scaltest::Msg;
using scaltest::Text;

class CharacteristicsTest : public scaltest::ScalingsTest {
 protected:
  // Imports `module_body` as the body of MODULE "Engine" behind the
  // COMPU_METHOD "CM" and the RECORD_LAYOUT "RL" (FNC_VALUES of
  // FLOAT64_IEEE) that the tests' characteristics name, so that the module
  // end completes them. Returns the import's result. (ImportModule imports
  // the body alone.)
  int ImportWithLayout(const std::string& module_body);
};

// The first object of `kind` named `name` below `parent` (depth first);
// kDDNoHandle when none.
qvddapi::DDHandle Find(qvddapi::DDHandle parent, qvddapi::DDKind kind, const char* name);
// The variable, value block and symbol `name` of the import.
qvddapi::DDHandle Variable(const char* name);
qvddapi::DDHandle Block(const char* name);
qvddapi::DDHandle Symbol(const char* name);
// Component `name` of `variable`; kDDNoHandle when absent.
qvddapi::DDHandle Component(qvddapi::DDHandle variable, const char* name);
// The name of the object that the reference `property` of `object` names;
// "<absent>" when it has none.
std::string RefName(qvddapi::DDHandle object, const char* property);
// The unsigned property `name` of `object`; 0 when it cannot be read.
std::uint32_t Uint32(qvddapi::DDHandle object, const char* name);
// Names of the children of `object`, in order.
std::vector<std::string> ChildNames(qvddapi::DDHandle object);
// Every object of `kind` in the dictionary.
std::vector<qvddapi::DDHandle> AllOfKind(qvddapi::DDKind kind);
// Name to handle of every object of `kind` (the first of each name).
std::map<std::string, qvddapi::DDHandle> ByName(qvddapi::DDKind kind);

}  // namespace chartest
