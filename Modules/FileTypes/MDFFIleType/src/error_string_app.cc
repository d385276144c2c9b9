// The library's application object. It has no behaviour of its own: the
// framework keeps the library's module handle in it, which the registration
// uses to find the library's own file path and string table.
#include "qvwin32/afx.h"

class QVCErrorStringApp : public CWinApp {};

QVCErrorStringApp theApp;
QV_AFX_DLL_APP(theApp);
