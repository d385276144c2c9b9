// How the bytes of an A2L file become UTF-8 text: the rule of the ASAP2 parser
// library, so both yield the same texts for the same file.
//
// A UTF-16 file (byte order mark FF FE or FE FF) is converted to UTF-8; a
// UTF-8 byte order mark is dropped; otherwise the file is UTF-8 when every
// byte sequence in it is valid UTF-8, else it is read as Windows code page
// 1252, each byte mapped to its character (the five bytes that code page
// leaves undefined become the code points U+0081, U+008D, U+008F, U+0090 and
// U+009D, so nothing is lost).
#pragma once

#include <string>

namespace a2lblock {

// Replaces the whole file `bytes` by its UTF-8 text.
void DecodeToUtf8(std::string& bytes);

}  // namespace a2lblock
