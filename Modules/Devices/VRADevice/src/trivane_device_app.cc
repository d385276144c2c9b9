// The application object and the COM module of the library, started when the
// library is loaded.
#include "trivane_device_app.h"

#include "identifiers.h"

// Defined before the application object, which starts it.
CComModule _Module;

BEGIN_OBJECT_MAP(ObjectMap)
END_OBJECT_MAP()

BOOL CTrivaneDeviceApp::InitInstance() {
  (void)_Module.Init(ObjectMap, m_hInstance, &LIBID_TRIVANEDEVICELib);
  return CWinApp::InitInstance();
}

int CTrivaneDeviceApp::ExitInstance() {
  _Module.Term();
  return CWinApp::ExitInstance();
}

CTrivaneDeviceApp theApp;
QV_AFX_DLL_APP(theApp);
