// Read-only view of the current dictionary for display: objects by path,
// their names, kinds, children and properties. Everything goes through the
// data dictionary API, so it shows what an importer would read back.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "qvddapi/ddtypes.h"

namespace qvdd_cli {

// Finds the object that `names` (from the root down) name. On failure returns
// kDDNoHandle and puts into *error which name is missing below which path.
qvddapi::DDHandle ResolveObject(const std::vector<std::string>& names, std::string* error);

std::string ObjectName(qvddapi::DDHandle handle);
std::string ObjectKindName(qvddapi::DDHandle handle);
// The names from the root down to `handle` (empty for the root).
std::vector<std::string> ObjectNames(qvddapi::DDHandle handle);
std::vector<qvddapi::DDHandle> ObjectChildren(qvddapi::DDHandle handle);

// One property: its name and its values by index, each as JSON.
//   text -> string; integers and doubles -> number; handle -> {"handle": n};
//   byte vector -> {"bytes": [n, ...]}; text list -> [string, ...];
//   array -> [[number, ...], ...] (rows).
struct PropertyValues {
  std::string name;
  std::vector<std::pair<std::uint32_t, nlohmann::json>> values;  // by index
};

// The properties of `handle` in the order they were first written. Value
// indexes are read from 0 up to the first index that holds nothing.
std::vector<PropertyValues> ObjectProperties(qvddapi::DDHandle handle);

// The JSON form of one property: its value when it has only the value of
// index 0, else the list of its values in index order.
nlohmann::json PropertyJson(const PropertyValues& property);

}  // namespace qvdd_cli
