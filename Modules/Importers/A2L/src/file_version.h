// GetFileVersion: the file version text of a library, as "1.4.0.46".
#pragma once

#include <cstddef>

// Size of the text buffer GetFileVersion fills (31 characters and the zero).
inline constexpr std::size_t kFileVersionSize = 32;

// Reads the version resource of the library `file` (looked up by name like
// LoadLibraryA; the plug-in's own name finds the plug-in). When the fixed
// version block has 52 bytes and "\StringFileInfo\000004E4\FileVersion"
// (language 0x0000, code page 0x04E4) exists, its text (at most 31
// characters) is copied to `out` (kFileVersionSize bytes) with every ',' made
// '.' and every blank removed. Returns 0 when the library has no version
// resource or it cannot be read, else 1 (`out` unchanged when the fixed block
// has another size or the string is missing).
int GetFileVersion(const char* file, char* out);
