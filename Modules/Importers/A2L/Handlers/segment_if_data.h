// The IF_DATA of a memory segment or memory layout (MOD_PAR): ASAP1B_CCP with
// a blob goes through the CCP model with the ADDRESS_MAPPING descriptor and
// QVCIFDataParser::WriteCpp2DD (object kind 1); every other record becomes an
// IF_DATA object with its blob.
#pragma once

#include "asap2/asap2_records.h"
#include "qvddapi/qvddapi.h"

// Stores the records from `first` on below `segment`, the MEMORY_SEGMENT or
// MEMORY_LAYOUT number `number` (from 1). Returns 0, or 1 at the first record
// that could not be stored (the records after it are not stored); a failed
// write of a model appends 8410 to `stack` with "MEMORY_SEGMENT (No.n)". A
// CCP text that does not parse is noted (8414) and stored as a blob.
int StoreSegmentIFDataList(qvddapi::QVCDDMemorySegment& segment, const Asap2IfData* first,
                           int number, qvddapi::QVCDDMsgStack& stack);
