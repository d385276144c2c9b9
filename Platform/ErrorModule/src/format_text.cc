// Windows-style wide formatting: in a wide format %s takes a wide text (on
// this platform the C library would read a narrow one).
#include <cwchar>
#include <string>

#include "errormodule/qverrormodule.h"

namespace {

// The buffer holds 32 wide characters, enough for any long long. When swprintf fails, it returns a
// negative count and nothing is appended.
void AppendNumber(std::wstring* out, const wchar_t* format, long long value) {
  wchar_t digits[32];
  const int n = std::swprintf(digits, sizeof digits / sizeof digits[0], format, value);
  if (n > 0) out->append(digits, static_cast<std::size_t>(n));
}

}  // namespace

// Only %%, %s, %d, %i, %u and %x are handled, each with at most one l and no flags or widths.
// Arguments are taken in the order their conversions appear.
std::wstring QVCMessageModuleBase::FormatTextV(const wchar_t* format, std::va_list args) {
  std::wstring out;
  if (!format) return out;
  for (const wchar_t* p = format; *p; ++p) {
    if (*p != L'%') {
      out.push_back(*p);
      continue;
    }
    const wchar_t* conversion = p + 1;
    // The l decides whether a long or an int is read for %d; %s always reads a wide text.
    if (*conversion == L'l') ++conversion;  // %ls, %ld: the same here
    switch (*conversion) {
      case L'%':
        out.push_back(L'%');
        break;
      case L's': {
        const wchar_t* text = va_arg(args, const wchar_t*);
        out.append(text ? text : L"(null)");
        break;
      }
      case L'd':
      case L'i':
        AppendNumber(
            &out, L"%lld",
            conversion > p + 1 ? va_arg(args, long) : static_cast<long long>(va_arg(args, int)));
        break;
      case L'u':
        AppendNumber(&out, L"%llu",
                     conversion > p + 1 ? static_cast<long long>(va_arg(args, unsigned long))
                                        : static_cast<long long>(va_arg(args, unsigned)));
        break;
      case L'x':
        AppendNumber(&out, L"%llx",
                     conversion > p + 1 ? static_cast<long long>(va_arg(args, unsigned long))
                                        : static_cast<long long>(va_arg(args, unsigned)));
        break;
      default:  // not a conversion this formatter knows: kept as it is
        // For example, "%5d" copies "%5", and the loop then copies "d" as plain text, so "%5d"
        // comes out unchanged and no argument is read. A trailing "%" is copied as "%".
        out.append(p, static_cast<std::size_t>(conversion - p) + (*conversion ? 1 : 0));
        break;
    }
    // At the terminator, setting p to conversion and then incrementing it would step past the end
    // of the string.
    if (*conversion == L'\0') break;
    p = conversion;
  }
  return out;
}

std::wstring QVCMessageModuleBase::FormatText(const wchar_t* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::wstring out = FormatTextV(format, args);
  va_end(args);
  return out;
}
