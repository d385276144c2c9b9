// A test reader of the stored IF_DATA form: it follows the table of
// docs/ifdata-stored-form.md with the readers' conversions (numbers in the
// base the table gives, flags by a non-empty text, enumerations by the name
// they contain, lists by repeat suffix) and fills a model, so that a test can
// compare it with the model that was written.
#pragma once

#include "ifdata/ifdata_ccp.h"
#include "ifdata/ifdata_nux.h"
#include "qvddapi/qvddapi.h"

namespace qvifdata_test {

// 0 when every required property was there; -1 otherwise (the model then
// holds what was read before the gap).
int ReadStoredCcp(qvddapi::DDHandle if_data, QVCIFDataCCP& model);
int ReadStoredNux(qvddapi::DDHandle if_data, QVDDCIFDataNUXBase& model);

}  // namespace qvifdata_test
