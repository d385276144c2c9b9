// The fixed skeleton of data dictionary objects that every DBC import builds
// before the parse: application with its imported-file record and build,
// subsystem with its module, standard typedefs, variable classes, model view
// and RTOS.
#pragma once

#include "src/run_state.h"

// The standard typedefs, in the order they are created.
enum StandardTypedef {
  kTypedefInt8,
  kTypedefUInt8,
  kTypedefInt16,
  kTypedefUInt16,
  kTypedefInt32,
  kTypedefUInt32,
  kTypedefFloat32,
  kTypedefFloat64,
  kTypedefStruct,
  kStandardTypedefCount
};
extern const char* const kStandardTypedefNames[kStandardTypedefCount];

// Builds the skeleton for the file `state.path` and binds the wrappers of
// `state` to it. A failed step appends its message and sets the failure flag;
// the steps after it still run where they can (so the parse still runs and
// the roll-back removes what was made). On return the variable-class wrapper
// is bound to "Measurement" and `state.standard_typedefs` holds the handles of
// the standard typedefs found in the module.
void BuildSkeleton(DBCRunState& state);

// Creates the nine standard typedefs "Int8" ... "Struct" in `module`. When
// the module already holds one of them, the step ends there with 0. Returns
// 0, or the status of the call that failed (its message appended).
qvddapi::DDStatus CreateStandardTypedefs(qvddapi::QVCDDModule& module);

// The file name of `path` with its extension, folders dropped.
std::string FileBaseName(const std::string& path);

// Copies `name` into the host's ApplicationName buffer when one was given:
// the whole name and its zero when they fit, otherwise the empty text (a cut
// name would name another object or none).
void WriteApplicationName(const DBCRunState& state, const char* name);
