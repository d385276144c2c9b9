// The library's application object and its COM server module.
#pragma once

#include "qvwin32/afx.h"
#include "qvwin32/atl.h"

// The process-wide application object. Starting it starts the COM module with
// an empty table of served classes; stopping it stops the module.
class CTrivaneDeviceApp : public CWinApp {
 public:
  BOOL InitInstance() override;
  int ExitInstance() override;
};

// The library's COM server module (served classes: none).
extern CComModule _Module;
