// Decoding of a DBC file's bytes into UTF-8 text.
//
// Rule: a leading UTF-8 byte-order mark is dropped. Text that is valid UTF-8
// is kept as it is. Any other text is read as Windows-1252 and converted to
// UTF-8 byte by byte; the five bytes that Windows-1252 leaves undefined (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) become the control characters of the same number,
// so every byte has exactly one character and the conversion loses nothing.
#pragma once

#include <string>
#include <string_view>

namespace dbc {

enum class TextEncoding { kUtf8, kUtf8WithBom, kWindows1252 };

// Decodes `bytes` into `out` (replaced). Returns the encoding that was found.
TextEncoding DecodeText(std::string_view bytes, std::string& out);
// The same, taking over `bytes` when they need no conversion (no copy).
TextEncoding DecodeText(std::string&& bytes, std::string& out);

}  // namespace dbc
