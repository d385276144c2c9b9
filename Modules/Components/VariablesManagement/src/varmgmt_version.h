// Version information of varmgmtmessages, linked into its resource table.
#pragma once

#include "qvwin32/resources.h"

extern const QvVersionResource kVarMgmtVersion;
