// A minimal stand-in for the COM server module support: the module object of
// an in-process COM server with its table of served classes, its lock count
// and the registration of the type library embedded in the library.
//
//   CComModule _Module;
//   BEGIN_OBJECT_MAP(ObjectMap)
//   END_OBJECT_MAP()
//   ... at start-up:  _Module.Init(ObjectMap, AfxGetInstanceHandle());
//   ... at shutdown:  _Module.Term();
//
// CComModule is constant-initialised, so it may be used while the library's
// other static objects are still being constructed.
#pragma once

#include <atomic>

#include "qvwin32/com.h"
#include "qvwin32/types.h"

// One class served by the module: its class identifier and the function that
// hands out its class object (the interface `iid` of it in *object; S_OK or
// the failure).
struct _ATL_OBJMAP_ENTRY {
  const CLSID* pclsid;
  HRESULT (*pfnGetClassObject)(REFIID iid, void** object);
};

// A table of served classes, ended by an entry with a null pclsid.
// clang-format off
#define BEGIN_OBJECT_MAP(x) static _ATL_OBJMAP_ENTRY x[] = {
#define OBJECT_ENTRY(clsid, get_class_object) {&(clsid), (get_class_object)},
#define END_OBJECT_MAP() {nullptr, nullptr}};
// clang-format on

class QV_EXPORT CComModule {
 public:
  constexpr CComModule() = default;
  CComModule(const CComModule&) = delete;
  CComModule& operator=(const CComModule&) = delete;

  // Starts the module for the library `instance` with the served classes of
  // `object_map` (null: none; the table must outlive the module). `libid` (may
  // be null) is recorded only. S_OK; E_INVALIDARG for a null instance.
  HRESULT Init(_ATL_OBJMAP_ENTRY* object_map, HINSTANCE instance, const GUID* libid = nullptr);
  // Forgets the served classes; the handle stays for late registrations.
  void Term();

  // The module's lock count (kept by servers for objects and locks they hand
  // out). Lock and Unlock return the new count.
  LONG Lock();
  LONG Unlock();
  LONG GetLockCount() const;

  // The class object of `clsid` from the table: E_POINTER for a null
  // `object`, CLASS_E_CLASSNOTAVAILABLE when the class is not served, else
  // what the class's function returns. *object is null on failure.
  HRESULT GetClassObject(REFCLSID clsid, REFIID iid, void** object);

  // Registers the type library embedded in the library's own file (or, when
  // the file has none, the ".tlb" file of the same path with that extension)
  // with the library's folder as help folder. S_OK or the failure of
  // LoadTypeLib / RegisterTypeLib; E_UNEXPECTED before Init.
  HRESULT RegisterTypeLib();
  // Unregisters that type library under its own identifier, version, locale
  // and target system. S_OK or the failure of LoadTypeLib /
  // UnRegisterTypeLib; E_UNEXPECTED before Init.
  HRESULT UnRegisterTypeLib();

  HINSTANCE m_hInst = nullptr;
  const GUID* m_plibid = nullptr;

 private:
  _ATL_OBJMAP_ENTRY* m_pObjMap = nullptr;
  std::atomic<LONG> m_nLockCnt{0};
};
