// One parse, run on the calling thread or ahead on a worker thread.
#pragma once

#include "asap2/asap2_api.h"
#include "session.h"

namespace asap2 {

// Parses `path` with the library's settings as they are now (setters called
// during the parse take effect from the next one) and returns an
// Asap2Result. Afterwards `session` holds the A2ML tree last shown to a
// callback. May throw std::bad_alloc before any callback.
int RunParse(const char* path, const Asap2ParseOptions* options, ParseSession& session);

}  // namespace asap2
