// Imports of small A2L texts with MEASUREMENTs through the real ASAP2 parser
// into a fresh dictionary, and readers for what they made.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "a2l_test_support.h"
#include "qvddapi/qvddapi.h"

namespace meastest {

using namespace a2ltest;

class MeasurementTest : public DictionaryTest {
 protected:
  // Imports one MODULE "Engine" holding the COMPU_METHOD "CM", `module_text`
  // (MEASUREMENTs, MOD_COMMON ...) and returns the import's result.
  int ImportModule(const std::string& module_text);
  // Imports the A2L text `text`; returns the import's result.
  int ImportText(const std::string& text);
  // A MEASUREMENT `name` of `type` with conversion `conversion`, limits
  // `lower` `upper` and the option lines `options`.
  static std::string Measurement(const std::string& name, const std::string& options,
                                 const std::string& type = "UWORD",
                                 const std::string& conversion = "CM",
                                 const std::string& limits = "0 100");
};

// The variable `name` of subsystem "Engine"; kDDNoHandle when absent.
qvddapi::DDHandle Variable(const char* name);
// The block `name` of subsystem "Engine"'s model view; kDDNoHandle when absent.
qvddapi::DDHandle ValueBlock(const char* name);
// Property readers; nullopt when the property cannot be read.
std::optional<std::string> Text(qvddapi::DDHandle object, const char* property);
std::optional<std::uint32_t> U32(qvddapi::DDHandle object, const char* property);
std::optional<std::int32_t> I32(qvddapi::DDHandle object, const char* property);
std::optional<double> F64(qvddapi::DDHandle object, const char* property);
// The array width of a variable, empty when it has none.
std::vector<std::uint32_t> ArrayWidth(qvddapi::DDHandle variable);
// The name of the object that the handle property `property` refers to.
std::optional<std::string> RefName(qvddapi::DDHandle object, const char* property);
// The messages whose number is `number` and whose text1 or text2 is `name`.
std::vector<Msg> MessagesAbout(int number, const std::string& name);

}  // namespace meastest
