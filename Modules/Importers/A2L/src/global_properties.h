// The dictionary's global properties that the import switches around its
// parse.
#pragma once

#include <cstdint>

// Value before the parse and after it.
inline constexpr std::int32_t kGlobalPropertiesImporting = 1;
inline constexpr std::int32_t kGlobalPropertiesDone = 2;

// Sets the properties 6015, 6010, 5013 and 5070 (in this order) of the
// current dictionary to `value`. Statuses are ignored.
void SetImportGlobalProperties(std::int32_t value);
