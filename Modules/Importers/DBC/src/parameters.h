// The parameter records that the host passes to Import.
#pragma once

#include "plugin/plugin_parameter.h"
#include "src/run_state.h"

// Reads "file" and "ApplicationName" from the `count` records into `state`
// (path, application_name_buffer/_size); any other name is ignored, a later
// "file" replaces an earlier one. Returns true when the records are usable;
// false after appending 8322 for a "file" or "ApplicationName" record with a
// type code that cannot be read (the failure flag is then set). *file_found
// tells whether a "file" record was met. The caller has checked `count` and
// `parameters`.
bool ReadParameters(int count, const QVPluginParameter* parameters, DBCRunState& state,
                    bool* file_found);

// The text of a parameter value: 8-bit text of `length` bytes (up to its
// first zero byte), or UTF-16 text of length / 2 whole characters (up to its
// first zero character) converted to UTF-8. A null value gives "".
std::string ParameterText8(const QVPluginParameter& parameter);
std::string ParameterText16(const QVPluginParameter& parameter);
