#include "qvwin32/com_error.h"

#include <cstdio>

// Defined here, out of line, so that the class's type information is emitted
// once, in qvwin32, and exported from it.
QvComError::~QvComError() = default;

QvComError::QvComError(HRESULT hr) noexcept : hr_(hr) {
  std::snprintf(text_, sizeof text_, "COM error 0x%08X", static_cast<unsigned>(hr_));
}

const char* QvComError::what() const noexcept { return text_; }

HRESULT QvThrowIfFailed(HRESULT hr) {
  if (hr < 0) throw QvComError(hr);
  return hr;
}
