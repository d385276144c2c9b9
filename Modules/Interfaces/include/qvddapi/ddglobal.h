// Dictionary-wide settings seen by the importers: the dictionary's
// environment variables (set by the host, e.g. LANG = "GER") and the global
// properties that an importer switches around its run.
#pragma once

#include <cstddef>
#include <cstdint>

#include "qvddapi/ddtypes.h"

namespace qvddapi {

// Global property record, 44 bytes. DDInitGlobalPropertyStruct fills it; the
// caller then sets `value` (offset 28) and `property_id` (offset 40).
struct DDGlobalProperty {
  std::uint32_t size;     // 44, set by the initialiser
  std::uint32_t version;  // 1, set by the initialiser
  std::uint8_t reserved[20];
  std::int32_t value;  // offset 28
  std::int32_t reserved2[2];
  std::int32_t property_id;  // offset 40
};
static_assert(sizeof(DDGlobalProperty) == 44);
static_assert(offsetof(DDGlobalProperty, value) == 28);
static_assert(offsetof(DDGlobalProperty, property_id) == 40);

// Fills the record with its size, version and zeros. Returns DD_OK, or
// DD_ERR_INVALID_ARGUMENT for a null record.
DDStatus DDInitGlobalPropertyStruct(DDGlobalProperty* record);
// Stores record->value under record->property_id for the dictionary `dict`
// (0: the current one). DD_ERR_INVALID_ARGUMENT when the record is null or was
// not initialised; DD_ERR_INVALID_HANDLE for another dictionary number.
DDStatus DDSetGlobalProperty(DDHandle dict, const DDGlobalProperty* record);

class QVCDDDataDictionary {
 public:
  // Reads environment variable `name` of the current dictionary. On DD_OK
  // *value is a heap text (DDAPIHeapFree) of at least *size bytes, and *size
  // holds the buffer size; on entry *size is the caller's size hint (may be
  // 0). DD_ERR_NOT_FOUND when the variable is not set (*value = null).
  static DDStatus GetEnvVar(const char* name, char** value, std::uint32_t* size);
};

}  // namespace qvddapi
