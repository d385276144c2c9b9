// A minimal stand-in for the Windows DLL application framework: one
// application object per library, told its own module handle and started
// when the library is loaded, and the library's count of live objects that
// decides whether the library may be unloaded.
//
// A library derives its application class from CWinApp, defines one object
// of it at namespace scope (outside any namespace) and names that object once,
// in the same source file, right after it:
//
//   class CMyApp : public CWinApp { BOOL InitInstance() override; ... };
//   CMyApp theApp;
//   QV_AFX_DLL_APP(theApp);
//
// When the library is loaded, theApp.m_hInstance is set to the library's own
// handle and theApp.InitInstance() is called; when the library is unloaded
// (or the process ends), theApp.ExitInstance() is called. Both run while the
// library's static objects are being constructed or destroyed: objects that
// InitInstance uses must be defined before theApp in the same file or be
// constant-initialised (CComModule of atl.h is).
//
// Everything here is per library: AfxGetInstanceHandle, AfxGetApp and the
// object count always concern the library whose code calls them.
#pragma once

#include <atomic>

#include "qvwin32/com.h"
#include "qvwin32/loader.h"
#include "qvwin32/types.h"

class CWinApp {
 public:
  // `app_name` (may be null) must outlive the object; it is not copied.
  explicit CWinApp(const char* app_name = nullptr) : m_pszAppName(app_name) {}
  virtual ~CWinApp() = default;
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  // Called once when the library has been loaded, with m_hInstance set.
  // Returns TRUE when the library is ready to work (the default).
  virtual BOOL InitInstance() { return TRUE; }
  // Called once when the library is unloaded; returns its exit code (0).
  virtual int ExitInstance() { return 0; }

  HINSTANCE m_hInstance = nullptr;  // the library's own handle, set at load
  const char* m_pszAppName;         // may be null
};

namespace qvafx_detail {

// The framework's state of one library. QV_AFX_DLL_APP defines it; it is
// hidden, so every library has its own and none can see another's.
struct ModuleState {
  CWinApp* app;
  std::atomic<long> object_count;
  BOOL init_result;
};
extern ModuleState module_state __attribute__((visibility("hidden")));

// Starts the application object after it has been constructed and stops it
// before it is destroyed (objects of one file are destroyed in reverse order).
class AppLifetime {
 public:
  AppLifetime(CWinApp& app, HINSTANCE instance) : app_(app) {
    app_.m_hInstance = instance;
    module_state.init_result = app_.InitInstance();
  }
  ~AppLifetime() { (void)app_.ExitInstance(); }
  AppLifetime(const AppLifetime&) = delete;
  AppLifetime& operator=(const AppLifetime&) = delete;

 private:
  CWinApp& app_;
};

}  // namespace qvafx_detail

// Names the library's application object; see the top of this file.
#define QV_AFX_DLL_APP(app)                                                 \
  qvafx_detail::ModuleState qvafx_detail::module_state{&(app), {0}, FALSE}; \
  [[maybe_unused]] static qvafx_detail::AppLifetime qv_afx_app_lifetime_((app), QvThisModule())

// The handle of the library whose code calls this (as the framework's
// instance handle of a DLL is).
[[maybe_unused]] static inline HINSTANCE AfxGetInstanceHandle() { return QvThisModule(); }
// Resources are looked up in the library itself.
[[maybe_unused]] static inline HINSTANCE AfxGetResourceHandle() { return QvThisModule(); }

// The calling library's application object (needs QV_AFX_DLL_APP in it).
[[maybe_unused]] static inline CWinApp* AfxGetApp() { return qvafx_detail::module_state.app; }

// Counts an object that the library has handed out and that keeps it loaded
// (a COM object, a class factory); AfxOleUnlockApp uncounts it.
[[maybe_unused]] static inline void AfxOleLockApp() {
  qvafx_detail::module_state.object_count.fetch_add(1);
}
[[maybe_unused]] static inline void AfxOleUnlockApp() {
  qvafx_detail::module_state.object_count.fetch_sub(1);
}

// S_OK when the calling library holds no counted objects, else S_FALSE.
[[maybe_unused]] static inline HRESULT AfxDllCanUnloadNow() {
  return qvafx_detail::module_state.object_count.load() == 0 ? S_OK : S_FALSE;
}
