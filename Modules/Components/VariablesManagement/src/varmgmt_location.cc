// The location exports of varmgmtmessages: the library's own file path, in a
// buffer that the library allocates with CoTaskMemAlloc and the caller frees
// with CoTaskMemFree.
#include "qvwin32/com.h"
#include "qvwin32/loader.h"
#include "varmgmt_module.h"

namespace {

constexpr DWORD kLocationCapacity = MAX_PATH;  // characters, terminating zero included

// Allocates the caller's buffer of kLocationCapacity characters, stores it in
// *location and fills it with the library's path using `get_path`. Returns the
// characters of the path; 0 with an empty text when the path cannot be read
// whole (a path cut to the buffer would name another file), 0 with
// *location = null when the buffer cannot be allocated.
template <typename Char, typename GetPath>
int FillLocation(Char** location, GetPath get_path) {
  auto* buffer = static_cast<Char*>(CoTaskMemAlloc(kLocationCapacity * sizeof(Char)));
  *location = buffer;
  if (buffer == nullptr) return 0;
  const DWORD length = get_path(VarMgmtModule(), buffer, kLocationCapacity);
  if (length == 0 || length >= kLocationCapacity) {
    buffer[0] = 0;
    return 0;
  }
  return static_cast<int>(length);
}

}  // namespace

// With `location` null returns 0 and allocates nothing. Otherwise hands out
// the library's full path in a new buffer of MAX_PATH (260) characters through
// *location and returns its length; see FillLocation for the 0 results. The
// caller owns the buffer and frees it with CoTaskMemFree.
extern "C" QV_EXPORT int QVGetComponentErrorLocationA(char** location) {
  if (location == nullptr) return 0;
  return FillLocation(location, GetModuleFileNameA);
}

// The same with wide text.
extern "C" QV_EXPORT int QVGetComponentErrorLocationW(wchar_t** location) {
  if (location == nullptr) return 0;
  return FillLocation(location, GetModuleFileNameW);
}
