// Test library that lets a COM error escape as QvComError. Built with hidden
// visibility, as the deliverables are: the caller must still catch the
// exception by its type.
#include "qvwin32/com_error.h"

extern "C" QV_EXPORT void QvTestThrowComError(HRESULT hr) { (void)QvThrowIfFailed(hr); }

extern "C" QV_EXPORT void QvTestThrowIfNull(void* pointer) { (void)QvThrowIfNull(pointer); }
