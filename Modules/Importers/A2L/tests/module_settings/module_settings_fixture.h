// Imports of one MODULE whose body the test gives, and readers of what
// MOD_PAR, MOD_COMMON and the variable classes left in the dictionary.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "project_module_fixture.h"
#include "qvddapi/qvddapi.h"
#include "qvddapi/qvddhost.h"

namespace mstest {

using pmtest::Child;
using pmtest::ChildNames;
using pmtest::Msg;
using pmtest::Text;

class ModuleSettingsTest : public pmtest::ProjectModuleTest {
 protected:
  // Imports "m.a2l" holding PROJECT P with MODULE Engine whose body is
  // `body`; returns the import's result.
  int ImportModule(const std::string& body);
  // The build and subsystem "Engine" of the last import.
  qvddapi::DDHandle Build() const;
  qvddapi::DDHandle Subsystem() const;
};

// The messages numbered `number` (all when -1).
std::vector<Msg> Messages(int number = -1);
// The messages with one of `numbers`, in stack order.
std::vector<Msg> MessagesAmong(std::initializer_list<int> numbers);
// Int32 and UInt32 property `name` of `object`; -999 / 999999 when unreadable.
std::int32_t Int32(qvddapi::DDHandle object, const char* name);
std::uint32_t UInt32(qvddapi::DDHandle object, const char* name, std::uint32_t index = 0);
// The text values of `name` at indexes 0, 1, ... of `object`.
std::vector<std::string> Texts(qvddapi::DDHandle object, const char* name);
// The children of `parent` of `kind`, in order.
std::vector<qvddapi::DDHandle> ChildrenOfKind(qvddapi::DDHandle parent, qvddapi::DDKind kind);

}  // namespace mstest
