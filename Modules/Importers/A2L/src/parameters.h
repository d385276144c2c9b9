// The parameter list that the host passes to Import.
#pragma once

#include <cstdint>
#include <string>

#include "plugin/plugin_parameter.h"

struct A2LImportParameters {
  bool has_file = false;
  std::string file;       // path of the A2L file (UTF-8)
  std::int32_t mode = 1;  // policy for a MODULE name that exists as a subsystem
};

enum class A2LParameterResult {
  kOk,
  kNoParameters,  // count < 1 or a null array
  kNoFile,        // no "file" record
  kBadFileType,   // a "file" record of another type code than the two texts
};

// Reads the records (names compared without case): "file" as 8-bit text of
// `length` bytes or UTF-16 text of `length` bytes (cut at the last whole
// character), a later "file" replacing an earlier one; "mode" from the 4-byte
// value field, whatever its type code. "parent", "root", "stylesheet",
// "ApplicationName" and unknown names are ignored, as are records without a
// name. A "file" record whose value pointer is null reads as an empty path.
A2LParameterResult ReadImportParameters(int count, const QVPluginParameter* parameters,
                                        A2LImportParameters* out);
