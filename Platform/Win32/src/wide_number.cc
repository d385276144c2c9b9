/*
 * Parses wide text into LONG and ULONG with the saturating results of the C library's wcstol and
 * wcstoul, and converts doubles to 32-bit integers. SkipSign finds where the digits start, and
 * Magnitude reads them as a saturated 64-bit magnitude and sets *end. Each public function then
 * clamps that magnitude to its own range and sets errno to ERANGE when it clamps.
 */
#include "qvwin32/wide_number.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cwchar>
#include <cwctype>
#include <limits>

namespace {

// Where the digits start: after blanks and one sign. A second sign or a blank
// after the sign means no number, as in the C library.
const wchar_t* SkipSign(const wchar_t* text, bool* negative) {
  const wchar_t* p = text;
  while (std::iswspace(static_cast<wint_t>(*p))) ++p;
  *negative = *p == L'-';
  // Only one sign is consumed. A further sign or blank is left for Magnitude to reject.
  if (*p == L'-' || *p == L'+') ++p;
  return p;
}

// The magnitude of the digits at `digits` (64-bit, saturated), or false when
// there are none; *end as wcstoul sets it.
bool Magnitude(const wchar_t* text, const wchar_t* digits, int base, std::uint64_t* value,
               bool* overflow, wchar_t** end) {
  // wcstoull would itself skip blanks and accept a sign, so "--5" or "- 5" would parse. Refusing
  // them here keeps them as no number, with *end back at the start of the text.
  if (*digits == L'-' || *digits == L'+' || std::iswspace(static_cast<wint_t>(*digits))) {
    if (end) *end = const_cast<wchar_t*>(text);
    return false;
  }
  wchar_t* stop = nullptr;
  // errno is saved and restored so that only this call's overflow is observed, and a caller's
  // earlier errno is kept on success.
  const int saved = errno;
  errno = 0;
  *value = std::wcstoull(digits, &stop, base);
  *overflow = errno == ERANGE;
  errno = saved;
  if (stop == digits) {
    if (end) *end = const_cast<wchar_t*>(text);
    return false;
  }
  if (end) *end = stop;
  return true;
}

}  // namespace

LONG QvWcsToLong(const wchar_t* text, wchar_t** end, int base) {
  if (!text) return 0;
  bool negative = false, overflow = false;
  std::uint64_t magnitude = 0;
  if (!Magnitude(text, SkipSign(text, &negative), base, &magnitude, &overflow, end)) return 0;
  constexpr std::uint64_t kMaxPositive = std::numeric_limits<LONG>::max();
  // Above LONG's maximum, the result saturates: "2147483648" gives the maximum with ERANGE.
  if (!negative && (overflow || magnitude > kMaxPositive)) {
    errno = ERANGE;
    return std::numeric_limits<LONG>::max();
  }
  // The negative side allows one more: "-2147483648" negates through int64 to LONG's minimum,
  // while "-2147483649" clamps to it with ERANGE.
  if (negative && (overflow || magnitude > kMaxPositive + 1)) {
    errno = ERANGE;
    return std::numeric_limits<LONG>::min();
  }
  return negative ? static_cast<LONG>(0 - static_cast<std::int64_t>(magnitude))
                  : static_cast<LONG>(magnitude);
}

ULONG QvWcsToULong(const wchar_t* text, wchar_t** end, int base) {
  if (!text) return 0;
  bool negative = false, overflow = false;
  std::uint64_t magnitude = 0;
  if (!Magnitude(text, SkipSign(text, &negative), base, &magnitude, &overflow, end)) return 0;
  // A negative magnitude that fits is negated modulo ULONG's range: "-17" gives 0xFFFFFFEF. A
  // magnitude that is too large saturates even when negative.
  if (overflow || magnitude > std::numeric_limits<ULONG>::max()) {
    errno = ERANGE;
    return std::numeric_limits<ULONG>::max();
  }
  const ULONG value = static_cast<ULONG>(magnitude);
  return negative ? static_cast<ULONG>(0u - value) : value;
}

std::int32_t QvDoubleToInt32(double value) {
  if (std::isnan(value)) return 0;
  const double truncated = std::trunc(value);
  // Compares after truncation: 2147483647.5 becomes 2147483647 and returns the maximum. Infinities
  // also saturate, and NaN returned 0 above.
  if (truncated >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (truncated <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(truncated);
}
