// Input quantities at module end: an axis point table's or a curve's or map's
// axis input quantity becomes a block variable "SourceSignal" (X) or
// "SourceSignal(#2)" (Y) in the entry's value block, referring to the
// measurement's variable and to its block's first block variable.
#pragma once

#include "Handlers/variable_description.h"
#include "qvddapi/qvddapi.h"

// Resolves the input quantities of `entry` (X from the entry itself for an
// axis point table, else from axis description 1; Y from axis description 2
// for a MAP). "NO_INPUT_QUANTITY" and empty names are skipped. 0, or 1 after
// 8444 / 8445.
int ResolveInputQuantities(const QVCASAP2VariableDescription& entry);

// Adds the source signal `number` (1 or 2) for the measurement or table
// `quantity` to `value_block`. 0, or 1 when not both references could be made
// (nothing is left behind then).
int AddSourceSignal(qvddapi::QVCDDBlock& value_block, const char* quantity, int number);
