// Completing a structure variable from its record layout at module end: the
// components the layout's typedef has and the variable lacks are added, each
// component gets the type of its typedef counterpart, its "Keywords" and a
// block variable in the entry's value block, and the components are put in
// the typedef's order. Axis point tables and characteristics share it.
#pragma once

#include <functional>

#include "Handlers/record_layout.h"
#include "Handlers/variable_description.h"
#include "qvddapi/qvddapi.h"

// Called for each component named "AXIS_PTS_X", "AXIS_PTS_Y" or "AXIS_PTS_Z"
// right after its block variable was made: `axis_number` is 1, 2 or 3 for
// X, Y, Z (for a CURVE or MAP, whose FNC_VALUES comes first, also the
// component's index among the variable's components), `component` the
// component itself. Returns 0, or non-zero after its own messages, which
// makes the completion fail. Empty for axis point tables.
using QVCASAP2AxisSettingsFn =
    std::function<int(const QVCASAP2VariableDescription& entry, int axis_number,
                      qvddapi::QVCDDBlockVariable& block_variable, qvddapi::DDHandle component)>;

// Adds component `name` to `variable` (making its "Components" object when
// missing) with the variable's byte order, except for RESERVED components.
// 0, or 1 after 8437 / 8438.
int AddLayoutComponent(qvddapi::QVCDDVariable& variable, const char* entry_name, const char* name);

// Completes the components of `entry`'s variable from `layout`'s typedef,
// mirrors them in the value block and orders them as the typedef does.
// 0 on success; non-zero after the messages of the failing step.
int CompleteComponents(qvddapi::QVCDDVariable& variable, const QVCASAP2VariableDescription& entry,
                       const QVCASAP2RecordLayout& layout,
                       const QVCASAP2AxisSettingsFn& axis_settings);
