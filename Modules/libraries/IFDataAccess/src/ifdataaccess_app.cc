// The library's application object: it has no behaviour of its own.
#include "qvwin32/afx.h"

class CIFDataAccessApp : public CWinApp {};
CIFDataAccessApp theApp;
QV_AFX_DLL_APP(theApp);
