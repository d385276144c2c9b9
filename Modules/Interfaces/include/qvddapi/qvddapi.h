// The data dictionary API as the importers see it: include this one header.
#pragma once

#include "qvddapi/ddcharlist.h"
#include "qvddapi/ddglobal.h"
#include "qvddapi/ddheap.h"
#include "qvddapi/ddmsgstack.h"
#include "qvddapi/ddobject.h"
#include "qvddapi/ddproject.h"
#include "qvddapi/ddsubsystem.h"
#include "qvddapi/ddtypes.h"
#include "qvddapi/ddvariables.h"
#include "qvddapi/ddviews.h"
