// Paths of dictionary objects on the command line: the names from the root
// down, separated by '/'. A name that holds '/' or '\' writes it as "\/" or
// "\\"; any other character after '\' is an error. A leading and a trailing
// '/' are allowed and mean nothing; "" and "/" name the root.
#pragma once

#include <string>
#include <vector>

namespace qvdd_cli {

// Splits `text` into names. On failure returns false and puts into *error
// what is wrong (a bad escape, an empty name), with its position.
bool ParseObjectPath(const std::string& text, std::vector<std::string>* names, std::string* error);

// One name with '/' and '\' escaped.
std::string EscapePathName(const std::string& name);

// The path text of `names` (each escaped, joined by '/'); "" for the root.
std::string FormatObjectPath(const std::vector<std::string>& names);

}  // namespace qvdd_cli
