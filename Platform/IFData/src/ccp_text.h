// The reader of ASAP1B_CCP IF_DATA text (the public CCP 2.1 A2ML; the
// tolerances are listed in docs/ifdata.md).
#pragma once

#include "ifdata/ifdata_ccp.h"
#include "text_reader.h"

namespace ifdata {

// Reads the whole text of `reader` into `model` through its Set.../Add...
// operations. Returns 0, QVIFDataSyntaxError or QVIFDataWrongIFData (the
// reader's error tells why), or QVIFDataOutOfMemory.
int ReadCcpText(TextReader& reader, QVCIFDataCCP& model);

}  // namespace ifdata
