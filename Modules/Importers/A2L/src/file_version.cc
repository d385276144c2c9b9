/*
 * Reads a library's FileVersion string from its version resource into a fixed 32-byte buffer.
 * GetFileVersion fetches and checks the resource block, and CopyVersionText normalizes the text.
 */
#include "src/file_version.h"

#include <cstdio>
#include <vector>

#include "qvwin32/resources.h"

namespace {

// Required size of the fixed block from the "\\" query; any other size makes GetFileVersion return
// 1 without touching out.
constexpr UINT kFixedBlockSize = 52;
constexpr unsigned kLanguageNeutral = 0x0000;
constexpr unsigned kCodePage1252 = 0x04E4;

// Copies `text` into `out`, '.' for ',' and blanks dropped, at most
// kFileVersionSize - 1 source characters.
void CopyVersionText(const char* text, char* out) {
  std::size_t n = 0;
  for (std::size_t i = 0; text[i] != '\0' && i < kFileVersionSize - 1; ++i) {
    if (text[i] == ' ') continue;
    out[n++] = text[i] == ',' ? '.' : text[i];
  }
  out[n] = '\0';
}

}  // namespace

int GetFileVersion(const char* file, char* out) {
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeA(file, &handle);
  if (size == 0) return 0;
  std::vector<unsigned char> block(size);
  if (!GetFileVersionInfoA(file, handle, size, block.data())) return 0;
  void* fixed = nullptr;
  UINT fixed_size = 0;
  if (!VerQueryValueA(block.data(), "\\", &fixed, &fixed_size) || fixed_size != kFixedBlockSize)
    return 1;
  char sub_block[64];
  std::snprintf(sub_block, sizeof sub_block, "\\StringFileInfo\\%04X%04X\\FileVersion",
                kLanguageNeutral, kCodePage1252);
  void* text = nullptr;
  UINT length = 0;
  if (VerQueryValueA(block.data(), sub_block, &text, &length) && text != nullptr && out != nullptr)
    CopyVersionText(static_cast<const char*>(text), out);
  return 1;
}
