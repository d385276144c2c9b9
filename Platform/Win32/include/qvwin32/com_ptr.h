// Owners for COM resources, so that a return or an exception on any path
// releases them: QvComPtr holds one reference to an interface, QvCoTaskPtr a
// block of the COM task allocator.
#pragma once

#include <utility>

#include "qvwin32/com.h"

// One reference to an interface `T` (any IUnknown-derived interface).
template <class T>
class QvComPtr {
 public:
  QvComPtr() = default;
  // Takes over the reference that `pointer` carries (no AddRef).
  explicit QvComPtr(T* pointer) : p_(pointer) {}
  QvComPtr(const QvComPtr& other) : p_(other.p_) {
    if (p_) p_->AddRef();
  }
  QvComPtr(QvComPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  QvComPtr& operator=(QvComPtr other) noexcept {
    std::swap(p_, other.p_);
    return *this;
  }
  ~QvComPtr() { Reset(); }

  T* Get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  // Releases the reference held and returns the slot for an out parameter.
  T** Put() {
    Reset();
    return &p_;
  }
  void** PutVoid() { return reinterpret_cast<void**>(Put()); }
  // Hands the reference to the caller.
  T* Detach() { return std::exchange(p_, nullptr); }
  void Reset() {
    if (T* old = std::exchange(p_, nullptr)) old->Release();
  }
  // Queries the held object for `iid` into *out; E_POINTER when empty.
  template <class U>
  HRESULT As(REFIID iid, QvComPtr<U>* out) const {
    if (!p_) return E_POINTER;
    return p_->QueryInterface(iid, out->PutVoid());
  }

 private:
  T* p_ = nullptr;
};

// A block allocated with CoTaskMemAlloc (e.g. a text a COM call handed out),
// freed with CoTaskMemFree.
template <class T>
class QvCoTaskPtr {
 public:
  QvCoTaskPtr() = default;
  explicit QvCoTaskPtr(T* block) : p_(block) {}
  QvCoTaskPtr(const QvCoTaskPtr&) = delete;
  QvCoTaskPtr& operator=(const QvCoTaskPtr&) = delete;
  QvCoTaskPtr(QvCoTaskPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  ~QvCoTaskPtr() { CoTaskMemFree(p_); }

  T* Get() const { return p_; }
  T** Put() {
    CoTaskMemFree(std::exchange(p_, nullptr));
    return &p_;
  }
  T* Detach() { return std::exchange(p_, nullptr); }

 private:
  T* p_ = nullptr;
};
