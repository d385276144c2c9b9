// The canonical dump of a model as a value, for comparisons in tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "ifdata/ifdata_dump.h"

template <class Model>
std::string Dump(const Model& model) {
  std::string text;
  EXPECT_EQ(QVDumpIFData(model, text), 0);
  return text;
}
