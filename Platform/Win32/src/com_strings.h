// Helpers shared by the COM functions: wide texts in task-allocator blocks
// and the braced text form of GUIDs.
#pragma once

#include <string>
#include <string_view>

#include "qvwin32/com.h"

namespace qvwin32_com {

// A zero-terminated copy of `text` allocated with CoTaskMemAlloc; null when
// memory is short. The caller frees it with CoTaskMemFree.
wchar_t* TaskStrDup(std::wstring_view text);

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper-case hexadecimal.
std::wstring GuidText(const GUID& guid);

// Parses exactly the braced form (either case of hexadecimal digits, nothing
// before or after it). False, `guid` untouched, when malformed.
bool ParseGuid(std::wstring_view text, GUID* guid);

}  // namespace qvwin32_com
