// The reader of NUX_VRA1 / NUX_PLO1 IF_DATA text (the library's own syntax,
// docs/ifdata.md).
#pragma once

#include "ifdata/ifdata_nux.h"
#include "text_reader.h"

namespace ifdata {

// Reads the whole text of `reader` into `model` for `device` (0 or 1), whose
// IF_DATA name is `name`. Returns 0, QVIFDataSyntaxError or
// QVIFDataWrongIFData (the reader's error tells why).
int ReadNuxText(TextReader& reader, int device, const char* name, QVDDCIFDataNUXBase& model);

}  // namespace ifdata
