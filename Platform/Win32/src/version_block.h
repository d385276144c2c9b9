// The version-information block that GetFileVersionInfoA fills and
// VerQueryValueA reads: a self-describing byte blob made from a library's
// QvVersionResource. Layout (native byte order, every record 4-aligned):
//
//   DWORD magic "QVVI", DWORD size of the whole block in bytes
//   VS_FIXEDFILEINFO (52 bytes)
//   DWORD translation count, then per translation WORD language, WORD code page
//   DWORD string count, then per string 16 bytes: WORD language, WORD code
//     page, DWORD name offset, DWORD value offset, DWORD value length in
//     characters with the zero (offsets from the block's start)
//   the zero-terminated names and values
#pragma once

#include <cstdint>
#include <vector>

#include "qvwin32/resources.h"

namespace qvwin32 {

constexpr DWORD kVersionBlockMagic = 0x49565651;  // "QVVI"

// The block of `version`; empty when it would not fit in a DWORD size.
std::vector<std::uint8_t> BuildVersionBlock(const QvVersionResource& version);

// VerQueryValueA on a block: a pointer into the block and its length, or
// false when the block is not one of ours or holds no such value.
bool QueryVersionBlock(const void* block, const char* sub_block, const void** value, UINT* length);

}  // namespace qvwin32
