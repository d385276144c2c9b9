// How the bytes of an A2L file become UTF-8 text in the records.
//
// Rule: a UTF-16 file (LE or BE byte order mark) is converted to UTF-8 as a
// whole; a UTF-8 byte order mark is skipped; otherwise the file is UTF-8 when
// every byte sequence in it is valid UTF-8, else it is read as Windows code page
// 1252, each byte mapped to its character (the five bytes that code page leaves
// undefined are kept as the code points U+0081, U+008D, U+008F, U+0090, U+009D).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace asap2 {

enum class Encoding { kUtf8, kCp1252 };

// Prepares `bytes` (a whole file) for lexing: converts UTF-16, drops a UTF-8
// BOM and returns the encoding of what is left. `bytes` stays zero-terminated.
Encoding PrepareText(std::string& bytes);

// True when `text` is valid UTF-8 throughout.
bool IsValidUtf8(std::string_view text);

// Copies `src` as UTF-8 into dst[0..cap-1], zero-terminated, cutting at a
// character boundary. For string tokens (`unescape`) the A2L escapes \" \\ \n
// \t \r and "" are resolved. Returns false when the text had to be cut.
bool CopyText(char* dst, size_t cap, std::string_view src, Encoding enc, bool unescape);

// Upper bound of the UTF-8 size of `src` (for sizing a buffer for CopyText).
inline size_t MaxDecodedSize(std::string_view src, Encoding enc) {
  return (enc == Encoding::kCp1252 ? src.size() * 3 : src.size()) + 1;
}

}  // namespace asap2
