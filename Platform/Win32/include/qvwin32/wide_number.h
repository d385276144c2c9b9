// Numbers read from wide text and converted from doubles as a 32-bit Windows
// program gets them. `long` is 64-bit here, so std::wcstol would accept values
// that Windows clamps, and a double cast to int is undefined out of range.
#pragma once

#include <cstdint>

#include "qvwin32/types.h"

extern "C" {
// wcstol with a 32-bit result: leading blanks, an optional sign, "0x" in base
// 16 (base 0 chooses as wcstol does); beyond the 32-bit range the result is
// LONG's limit (INT32_MAX or INT32_MIN) and errno is ERANGE. *end (when
// given) points after the last digit used, or at `text` when none was.
QV_EXPORT LONG QvWcsToLong(const wchar_t* text, wchar_t** end, int base);
// wcstoul with a 32-bit result: a value beyond 0xFFFFFFFF gives 0xFFFFFFFF
// and ERANGE; a leading "-" negates in 32-bit unsigned arithmetic ("-1" is
// 0xFFFFFFFF).
QV_EXPORT ULONG QvWcsToULong(const wchar_t* text, wchar_t** end, int base);
// `value` truncated toward zero, saturated to the 32-bit range; NaN gives 0.
QV_EXPORT std::int32_t QvDoubleToInt32(double value);
}
