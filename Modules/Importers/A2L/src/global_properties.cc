/*
 * Writes one value to four fixed global dictionary properties, reusing one initialized record and
 * changing only its id.
 */
#include "src/global_properties.h"

#include "qvddapi/ddglobal.h"

using namespace qvddapi;

void SetImportGlobalProperties(std::int32_t value) {
  static constexpr std::int32_t kIds[] = {6015, 6010, 5013, 5070};
  DDGlobalProperty record;
  (void)DDInitGlobalPropertyStruct(&record);
  record.value = value;
  for (std::int32_t id : kIds) {
    record.property_id = id;
    (void)DDSetGlobalProperty(0, &record);
  }
}
