// The "Keywords" text list of a variable or component: the ASAP2 keywords that
// describe that part of a table, curve or map (its layout part's index mode,
// the axis attribute, the fixed-axis kind), written at module end together
// with the part's address mode and, for FNC_VALUES, its bit range.
#pragma once

#include "Handlers/record_layout.h"
#include "Handlers/variable_description.h"
#include "qvddapi/qvddapi.h"

// Builds and writes the "Keywords" of `object` named `name` ("FNC_VALUES",
// "AXIS_PTS_X", "RESERVED__1", ...) for `entry` typed by `layout` (null when
// no layout applies). 0, or 1 when the list could not be written; the address
// mode and bit range failures are reported and do not change the result.
int WriteComponentKeywords(qvddapi::QVCDDVariable& object, const char* name,
                           const QVCASAP2RecordLayout* layout,
                           const QVCASAP2VariableDescription& entry);
