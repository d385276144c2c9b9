// The one exception that carries a failed COM status out of code that lets
// COM errors escape (the IF_DATA readers do, for the faults the caller must
// see). Its type information lives in qvwin32 with default visibility, so a
// host or a test catches it by type across libraries, also from a library
// that hides its own symbols.
#pragma once

#include <exception>

#include "qvwin32/types.h"

class QV_EXPORT QvComError : public std::exception {
 public:
  explicit QvComError(HRESULT hr) noexcept;
  ~QvComError() override;
  // The failed status (negative).
  HRESULT Error() const noexcept { return hr_; }
  // "COM error 0x80004003" with the status in hexadecimal.
  const char* what() const noexcept override;

 private:
  HRESULT hr_;
  char text_[32] = {};
};

// Throws QvComError(hr) when `hr` is a failure; returns `hr` otherwise.
QV_EXPORT HRESULT QvThrowIfFailed(HRESULT hr);
// Throws QvComError(E_POINTER) when `pointer` is null.
template <class T>
T* QvThrowIfNull(T* pointer) {
  if (pointer == nullptr) (void)QvThrowIfFailed(static_cast<HRESULT>(0x80004003u));
  return pointer;
}
