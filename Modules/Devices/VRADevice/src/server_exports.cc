// The exports of the in-process COM server. The library serves no class of
// its own: registration is its whole job.
#include "device_factory.h"
#include "qvwin32/afx.h"
#include "qvwin32/atl.h"
#include "qvwin32/com.h"
#include "trivane_device_app.h"

extern "C" {

// Registers the type library embedded in the library, then writes the device
// factory entry. S_OK, else the first failure: the type library's (then
// nothing else is done), the class registration's when the driver class has
// no ProgID, or E_FAIL for the registry.
QV_EXPORT HRESULT STDMETHODCALLTYPE DllRegisterServer() {
  const HRESULT hr = _Module.RegisterTypeLib();
  if (FAILED(hr)) return hr;
  return WriteDeviceFactoryEntry();
}

// Unregisters the type library, then deletes the device-factory key. S_OK,
// else the first failure: the type library's (then the key stays), or E_FAIL
// when the key is missing or cannot be deleted.
QV_EXPORT HRESULT STDMETHODCALLTYPE DllUnregisterServer() {
  const HRESULT hr = _Module.UnRegisterTypeLib();
  if (FAILED(hr)) return hr;
  return DeleteDeviceFactoryEntry();
}

// E_POINTER for a null `object`; CLASS_E_CLASSNOTAVAILABLE for every class,
// since none is served.
QV_EXPORT HRESULT STDMETHODCALLTYPE DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* object) {
  return _Module.GetClassObject(clsid, iid, object);
}

// S_OK when the library holds no objects and its module no locks, else
// S_FALSE.
QV_EXPORT HRESULT STDMETHODCALLTYPE DllCanUnloadNow() {
  return AfxDllCanUnloadNow() == S_OK && _Module.GetLockCount() == 0 ? S_OK : S_FALSE;
}

}  // extern "C"
