// The sections of each IF_DATA model in the stored form
// (docs/ifdata-stored-form.md), written below an IF_DATA object.
#pragma once

#include "ifdata/ifdata_ccp.h"
#include "ifdata/ifdata_nux.h"
#include "stored_form_writer.h"

namespace qvifdata {

void WriteCcpSections(const QVCIFDataCCP& model, qvddapi::QVCDDIFData& if_data,
                      StoredFormWriter& writer);
void WriteNuxSections(const QVDDCIFDataNUXBase& model, qvddapi::QVCDDIFData& if_data,
                      StoredFormWriter& writer);

}  // namespace qvifdata
