// A started MODULE "Engine" (its groups, base typedefs and classes made by the
// PROJECT and MODULE callbacks) in which tests build variables, value blocks,
// layouts and typedefs by hand to run the module-end completion steps on
// them, and readers of what those steps wrote.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Handlers/record_layout.h"
#include "Handlers/variable_description.h"
#include "a2l_test_support.h"
#include "characteristics_fixture.h"
#include "qvddapi/qvddapi.h"

namespace axistest {

using a2ltest::Msg;

class ModuleEndTest : public a2ltest::DictionaryTest {
 protected:
  void SetUp() override;

  // A structure variable `name` with the components `components` (each of
  // the 64-bit dummy type), byte order `byte_order`, and its value block with
  // the block variable "Value"; the entry refers to all of them.
  QVCASAP2VariableDescription MakeEntry(const char* name,
                                        const std::vector<std::string>& components,
                                        std::int32_t byte_order = 0);
  // A layout named `name` whose typedef has the components `parts` in that
  // order (part i of base typedef i % 8); the parts named like a layout slot
  // fill that slot at position i + 1 (AXIS_PTS_X with index mode INDEX_INCR,
  // address mode 2).
  std::unique_ptr<QVCASAP2RecordLayout> MakeLayout(const char* name,
                                                   const std::vector<std::string>& parts);
  // A variable `name` with a value block whose first block variable refers to
  // it (what a MEASUREMENT gets); `with_block` false leaves the block out.
  void MakeMeasurement(const char* name, bool with_block = true);
};

// Child names of `parent` in order.
std::vector<std::string> ChildNames(qvddapi::DDHandle parent);
// The child `name` of `parent` (kDDNoHandle when absent).
qvddapi::DDHandle Child(qvddapi::DDHandle parent, const char* name);
// The list property of an object (empty when absent) and the name of the
// object a reference property names ("<absent>" when none).
using chartest::RefName;
using scaltest::Strings;
// A signed or unsigned 32-bit number; -1 when absent.
std::int32_t Int32(qvddapi::DDHandle object, const char* property);

}  // namespace axistest
