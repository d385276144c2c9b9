// Version information of an error-string library (mdfmessages, ccpmessages).
// The library's name and description come from the build (compile definitions
// QV_CATALOGUE_NAME and QV_CATALOGUE_DESCRIPTION), so both libraries share the
// definition and each string table source links it into its resource table.
#pragma once

#include "qvwin32/resources.h"

extern const QvVersionResource kErrorStringVersion;
