// Per-token copy of A2L text: cp1252 to UTF-8 and the string escapes of A2L.
#include "text_decode.h"

#include "qvwin32/text.h"

namespace asap2 {

// Only the kCp1252 form yields Encoding::kCp1252; every other result of QvPrepareText is treated
// as UTF-8.
Encoding PrepareText(std::string& bytes) {
  return QvPrepareText(bytes) == QvTextForm::kCp1252 ? Encoding::kCp1252 : Encoding::kUtf8;
}

// With cap 0 there is no room even for the terminator, so nothing is written and only an empty
// source counts as a full copy; otherwise limit keeps one byte free for the closing '\0'.
bool CopyText(char* dst, size_t cap, std::string_view src, Encoding enc, bool unescape) {
  if (cap == 0) return src.empty();
  size_t o = 0;
  const size_t limit = cap - 1;
  char buf[4];
  for (size_t i = 0; i < src.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(src[i]);
    size_t n;
    const char* piece = buf;
    // A backslash as the last byte is copied as-is; an unknown escape keeps only the backslash
    // here and leaves the next character to the following iteration.
    if (unescape && c == '\\' && i + 1 < src.size()) {
      char e = src[i + 1];
      char r = e == 'n'    ? '\n'
               : e == 't'  ? '\t'
               : e == 'r'  ? '\r'
               : e == '"'  ? '"'
               : e == '\\' ? '\\'
                           : 0;
      if (r) {
        buf[0] = r;
        n = 1;
        ++i;
      } else {
        buf[0] = '\\';
        n = 1;
      }
    } else if (unescape && c == '"' && i + 1 < src.size() && src[i + 1] == '"') {
      buf[0] = '"';
      n = 1;
      ++i;
    } else if (c < 0x80) {
      buf[0] = static_cast<char>(c);
      n = 1;
    } else if (enc == Encoding::kCp1252) {
      n = QvEncodeUtf8(QvCp1252ToCodePoint(c), buf);
    } else {
      // A whole UTF-8 sequence is copied or cut as one.
      n = 1;
      while (i + n < src.size() && (static_cast<unsigned char>(src[i + n]) & 0xC0) == 0x80 && n < 4)
        ++n;
      piece = src.data() + i;
      i += n - 1;
    }
    // A piece that does not fit is dropped whole, so with cap 3 a cp1252 byte becoming 2 UTF-8
    // bytes still fits, but a third byte would not.
    if (o + n > limit) {
      dst[o] = '\0';
      return false;
    }
    for (size_t k = 0; k < n; ++k) dst[o++] = piece[k];
  }
  dst[o] = '\0';
  return true;
}

}  // namespace asap2
