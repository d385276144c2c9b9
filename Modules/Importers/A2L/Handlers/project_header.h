// PROJECT and HEADER: the application of the import, named after the A2L
// file, with the project and header properties and the imported-file record.
#pragma once

#include "asap2/asap2_records.h"

// PROJECT begin: makes the application (numbered "(#n)" when the file name
// is taken), writes its project properties and imported-file record and
// enters it in the roll-back list. A PROJECT inside the import's PROJECT (a
// whole A2L file included there) makes no second application. Returns 0, or
// 1 when the application cannot be made (message 8404, failure flag).
int ProjectBegin(const Asap2Project& record);
// PROJECT end: message 8593. Returns 0.
int ProjectEnd();
// HEADER: writes "HeaderDescription" and, when present, "HeaderVersion" and
// "HeaderProjectNumber" on the application (message 8416 "HEADER" when a
// write failed) and notes the block line for the block pass. Returns 0.
int HeaderBlock(const Asap2Header& record);
