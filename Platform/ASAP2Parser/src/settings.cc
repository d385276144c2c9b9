// The library-wide settings object.
#include "settings.h"

namespace asap2 {

Settings& GetSettings() {
  static Settings settings;
  return settings;
}

bool Settings::WantsBlob(const char* if_data_name) const {
  if (blob_for_all) return true;
  return if_data_name && blob_names.count(if_data_name) != 0;
}

}  // namespace asap2
