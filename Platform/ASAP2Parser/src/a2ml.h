// A2ML: the meta-language that describes IF_DATA. Parses an A2ML text into the
// node tree of asap2_records.h, with references to named types resolved.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "arena.h"
#include "asap2/asap2_records.h"

namespace asap2 {

struct AmlResult {
  const Asap2AmlNode* tree = nullptr;  // declarations read before any error
  bool ok = true;
  std::string error_token;  // where the text was not understood
  int32_t error_line = 0;
};

// Loads the text of an /include inside A2ML ("" when not found).
using AmlIncludeLoader = std::function<std::string(const std::string& name)>;

// Builds the tree of `text` (the body of /begin A2ML ... /end A2ML, first line
// `first_line`). Nodes live in `arena`. Never fails hard: on a syntax error the
// result holds what was understood before it and ok = false.
AmlResult BuildAmlTree(std::string_view text, int32_t first_line, Arena& arena,
                       const AmlIncludeLoader& load_include);

// Node named `name` in the sibling list starting at `first` (case-insensitive
// when `no_case`), or null.
const Asap2AmlNode* FindAmlNode(const Asap2AmlNode* first, std::string_view name, bool no_case);

}  // namespace asap2
