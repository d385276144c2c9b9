// A fresh dictionary per test, imports of A2L texts through the real parser,
// and readers of the scalings an import made.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "a2l_test_support.h"
#include "qvddapi/qvddapi.h"

namespace scaltest {

using a2ltest::Msg;

class ScalingsTest : public a2ltest::DictionaryTest {
 protected:
  // Imports `module_body` as the body of MODULE "Engine" of a file
  // "conv.a2l". Returns the import's result.
  int ImportModule(const std::string& module_body);
  // Imports a whole A2L text written to "conv.a2l".
  int ImportText(const std::string& text);
};

// Every message numbered `number`, in order.
std::vector<Msg> Messages(int number);
// The scaling `name` of the subsystem `subsystem`; kDDNoHandle when absent.
qvddapi::DDHandle Scaling(const char* name, const char* subsystem = "Engine");
// Names of the scalings of `subsystem`, in order.
std::vector<std::string> ScalingNames(const char* subsystem = "Engine");

// Property readers; "<absent>" / NaN / empty when the property cannot be read.
std::string Text(qvddapi::DDHandle object, const char* name);
std::int32_t Int32(qvddapi::DDHandle object, const char* name);  // -1 when absent
double Double(qvddapi::DDHandle object, const char* name);
bool Has(qvddapi::DDHandle object, const char* name);
// rows x cols values, row by row, with the dimensions first: {rows, cols, v...}.
std::vector<double> Array(qvddapi::DDHandle object, const char* name);
std::vector<std::string> Strings(qvddapi::DDHandle object, const char* name);

}  // namespace scaltest
