// BlockScanner: walks the /begin ... /end structure of one A2L file and the
// files it includes and collects the blocks whose texts the block parser
// yields, each with the MODULE it belongs to.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "a2lblock/qva2lblockparser.h"
#include "block_lexer.h"

namespace a2lblock {

// Limits that keep hostile input from exhausting the stack or memory.
inline constexpr std::size_t kMaxNestedFiles = 16;
inline constexpr std::size_t kMaxNestedBlocks = 64;

enum class BlockKind : std::uint8_t { kHeader, kModPar, kModCommon, kA2ml, kIfData };

struct FoundBlock {
  BlockKind kind;
  std::string name;  // IF_DATA name (empty for the other kinds)
  std::string text;  // body, or the whole block for IF_DATA
  int module = 0;    // 1-based number of the enclosing MODULE, 0 outside any
};

// A MODULE of the scanned text, with its lines when it begins and ends in the
// main file (0 otherwise).
struct ModuleSpan {
  std::int32_t first_line = 0;
  std::int32_t last_line = 0;
};

struct ScanResult {
  QVTEnumQVA2LBlockParserError error = QVA2LBlockParserOk;
  std::string error_text;
  std::vector<FoundBlock> blocks;   // in file order
  std::vector<ModuleSpan> modules;  // modules[i] is MODULE number i + 1
};

// A file's text the caller holds already (QvA2LBlockParser::SetFileText).
struct KnownText {
  std::string path;
  std::string_view text;
};

// Scans `path` and its includes (see QvA2LBlockParser::Parse for the lookup);
// the file named by `known` (when its path is not empty) is not read.
ScanResult ScanFile(const std::string& path, const KnownText& known = {});

}  // namespace a2lblock
