// How the bytes of an A2L file become UTF-8 text in the records.
//
// The file is prepared as a whole by QvPrepareText (qvwin32/text.h): UTF-16
// converted, a UTF-8 byte order mark dropped. A file that is then not valid
// UTF-8 is Windows code page 1252; its bytes stay as they are and each token
// is converted when it is copied out, so the lexer scans the original bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace asap2 {

enum class Encoding { kUtf8, kCp1252 };

// Prepares `bytes` (a whole file) for lexing: converts UTF-16, drops a UTF-8
// BOM and returns the encoding of what is left. `bytes` stays zero-terminated.
Encoding PrepareText(std::string& bytes);

// Copies `src` as UTF-8 into dst[0..cap-1], zero-terminated, cutting at a
// character boundary. For string tokens (`unescape`) the A2L escapes \" \\ \n
// \t \r and "" are resolved. Returns false when the text had to be cut.
bool CopyText(char* dst, size_t cap, std::string_view src, Encoding enc, bool unescape);

// Upper bound of the UTF-8 size of `src` (for sizing a buffer for CopyText).
inline size_t MaxDecodedSize(std::string_view src, Encoding enc) {
  return (enc == Encoding::kCp1252 ? src.size() * 3 : src.size()) + 1;
}

}  // namespace asap2
