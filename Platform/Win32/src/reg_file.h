// The registry file's text: the ".reg" format of "Windows Registry Editor
// Version 5.00" (internal to qvwin32). docs/registry.md describes the subset.
#pragma once

#include <string>
#include <string_view>

#include "reg_tree.h"

namespace qvwin32 {

// Reads the text of a registry file (UTF-8, with or without a byte-order mark;
// UTF-16LE with its byte-order mark, as regedit exports) into *registry, which
// must be empty. An empty text is an empty registry. On a malformed text returns
// false and sets *error to "<file_name>:<line>: <what is wrong>".
bool ParseRegistryFile(std::string_view text, const std::string& file_name, Registry* registry,
                       std::string* error);

// The UTF-8 text of the registry file holding `registry`. Parsing it gives the
// same keys, values, types and data back.
std::string FormatRegistryFile(const Registry& registry);

}  // namespace qvwin32
